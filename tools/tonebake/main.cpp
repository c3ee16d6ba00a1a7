// main.cpp - tonebake: writes the sounds the UI library plays into a game
// folder.
//
//   tonebake [--out <game folder>]
//
// Writes <game folder>/hudkit/<name>.wav (default folder: sample).
#include "ui_sounds.h"
#include "wav_file.h"

#include "output_file.h"
#include "nw_version.h"
#include "os/stdout_bytes.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char **argv) {
    os::stdout_bytes(); // the same bytes on every system
    if (nw_version_requested(argc, argv, "tonebake"))
        return 0;
    std::filesystem::path out = "sample";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: tonebake [--out <game folder>]\n");
            return 2;
        }
    }
    for (const tonebake::UiSound &sound : tonebake::ui_sounds()) {
        const std::filesystem::path path = out / "hudkit" / sound.name;
        if (!tools::write_output_file(path, tonebake::encode_wav(sound.samples, tonebake::sample_rate))) {
            std::fprintf(stderr, "tonebake: cannot write %s\n", path.generic_string().c_str());
            return 1;
        }
        std::printf("tonebake: %s\n", path.generic_string().c_str());
    }
    return 0;
}
