// fake_gl_call.h - the tests' recording "system OpenGL library": what it
// keeps of the last call it received and the control exports the tests use.
//
// The library exports every name of the system entry table (all of them, or
// all but one in the variant that lacks glDebugEntry), and counts how often
// each name is looked up. Each export is an
// assembly stub that stores the raw argument registers and stack words of
// the call, so no signature is needed to see every bit an entry received,
// and returns the word the test set. Tests reach the control exports by name
// through a second handle on the same library file.
#pragma once

#include <cstddef>
#include <cstdint>

// One call, as the machine's convention passes it. record_call.S (x86-64)
// and record_call_i386.S write this record word by word: keep them in step.
// The two layouts differ in what a call carries: registers and stack words
// on x86-64, stack words alone on 32-bit x86.
#if defined(__i386__)
struct FakeGlCall {
    std::uint64_t slot;              // table slot of the entry that was called
    std::uint64_t calls;             // calls received since the last reset
    std::uint32_t stack_words[16];   // the 4-byte words above the return address
};

static_assert(offsetof(FakeGlCall, calls) == 8);
static_assert(offsetof(FakeGlCall, stack_words) == 16);
static_assert(sizeof(FakeGlCall) == 80);
#else
struct FakeGlCall {
    std::uint64_t slot;                 // table slot of the entry that was called
    std::uint64_t calls;                // calls received since the last reset
    std::uint64_t integer_registers[6]; // rdi, rsi, rdx, rcx, r8, r9
    std::uint64_t vector_registers[8];  // low 64 bits of xmm0 .. xmm7
    std::uint64_t stack_words[8];       // the words above the return address
};

static_assert(offsetof(FakeGlCall, calls) == 8);
static_assert(offsetof(FakeGlCall, integer_registers) == 16);
static_assert(offsetof(FakeGlCall, vector_registers) == 64);
static_assert(offsetof(FakeGlCall, stack_words) == 128);
static_assert(sizeof(FakeGlCall) == 192);
#endif

// Called during each call, after it is recorded and before the entry
// returns: the moment to look at memory the arguments point to.
using FakeGlHook = void (*)(const FakeGlCall *call);

// The control exports, by name and type. Reset also zeroes the lookup
// counts.
inline constexpr char fake_gl_last_call_name[] = "fake_gl_last_call";
using FakeGlLastCall = const FakeGlCall *(*)();
inline constexpr char fake_gl_reset_name[] = "fake_gl_reset";
using FakeGlReset = void (*)();
inline constexpr char fake_gl_set_result_name[] = "fake_gl_set_result";
using FakeGlSetResult = void (*)(std::uint64_t result);
inline constexpr char fake_gl_set_hook_name[] = "fake_gl_set_hook";
using FakeGlSetHook = void (*)(FakeGlHook hook);
inline constexpr char fake_gl_entry_name_name[] = "fake_gl_entry_name";
using FakeGlEntryName = const char *(*)(std::size_t slot);
inline constexpr char fake_gl_lookups_name[] = "fake_gl_lookups";
using FakeGlLookups = std::uint64_t (*)(std::size_t slot);
