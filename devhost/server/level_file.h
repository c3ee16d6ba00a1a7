// level_file.h - the level description file of the dev host: the entities a
// level starts with, in <game>/maps/<map>.ent.
//
//   // a comment line
//   {
//   classname func_door
//   targetname "front gate"
//   origin 0 128 0
//   }
//
// Each entity is a block in braces; each line inside is a key, then its value
// (the rest of the line; quotes around the whole value are dropped). A
// problem is reported with the file name and line, and parsing goes on with
// the next line, so one typo costs one key, not the level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devhost {

struct LevelKey {
    std::string key;
    std::string value;
    int line;
};

struct LevelEntity {
    std::vector<LevelKey> keys;
    int line; // of the opening brace
};

struct LevelParse {
    std::vector<LevelEntity> entities;
    std::vector<std::string> errors; // "<name>:<line>: <problem>"
};

LevelParse parse_level(std::string_view text, const std::string &name);

} // namespace devhost
