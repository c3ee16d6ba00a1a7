// vm_globalvars.h - the script class `globalvars`: a view of the host's
// globals record. Every property reads the record at the time of reading.
//
// Made without a globals record (the host gave none), the object still exists
// after the fatal VM error "globals were not set\n"; its properties then read
// 0 and "".
#pragma once

struct lua_State;

struct vm_global_struct {
    char unused; // no state: every read goes to the host's record
};

// Registers the class `globalvars`; false when registration failed.
bool globalvars_api_register(lua_State *L);
