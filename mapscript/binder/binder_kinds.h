// binder_kinds.h - what the script binder knows about a parameter: its kind
// (which Lua values it accepts) and, for class objects, which class.
//
// Internal to the binder; scripts see these kinds only in the text of a
// mismatch error ("no form of X takes (number, nil)").
#pragma once

#include <cstdint>

namespace binder {

// Most parameters any bound function takes; overloads beyond it are refused
// at registration.
constexpr int max_params = 8;

// Most forms (overloads) one name may carry.
constexpr int max_forms = 8;

// Room for a class name in messages (longer names are cut).
constexpr int class_name_size = 32;

enum class kind_code : uint8_t {
    integer,       // a number, truncated toward zero to 32 bits
    number,        // a number, as float
    boolean,       // true or false only
    text,          // a string only
    text_or_nil,   // a string, or nil for a null text
    object,        // an object of one bound class; nil refused
    object_or_nil, // an object of one bound class, or nil for none
};

// One bound class. Its address is the class's identity: every object block
// starts with it, and the class's metatable is kept in the registry under it.
struct class_info {
    char name[class_name_size];
};

struct kind {
    kind_code code;
    const class_info *cls; // the class for the object kinds, else null
};

} // namespace binder
