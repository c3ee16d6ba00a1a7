// binder.h - the script binder: C++ functions and value types made callable
// from Lua 5.1, with overloads chosen by argument count and kinds.
//
// Use, inside a protected call (lua_cpcall) so that a memory error during
// registration becomes a status instead of a panic:
//
//   binder::module(L).function("SetBits", set_bits);            // global
//   binder::module(L, "flags").function("SetBool", set_bool_2)  // flags.SetBool
//                              .function("SetBool", set_bool_3); // second form
//   binder::class_def<vm_vector_struct>(L, "vector")
//       .constructor(vector_zero).constructor(vector_xyz)
//       .read_write("x", get_x, set_x)
//       .method("length", vector_length)
//       .metamethod(binder::meta::add, vector_plus_vector);
//
// Parameter and result types are listed in binder_args.h. A call matching no
// form raises "no form of <name> takes (<kinds>); forms: ..." as a Lua error.
//
// Pitfalls:
// - Lua 5.1 raises errors with longjmp. Bound functions are called with
//   converted arguments and may not raise Lua errors themselves; a C++
//   exception they throw is caught and raised as a Lua error after the catch
//   (binder::script_error for a refusal meant for the script: its text alone).
// - Bound value types must be trivially copyable and destructible (they live
//   in userdata that Lua frees without destructors); checked at compile time.
// - Registration keeps everything in the Lua state; the binder objects hold
//   only the state pointer and can be dropped at once.
#pragma once

#include "binder/binder_args.h"
#include "binder/binder_class.h"
#include "binder/binder_module.h"
