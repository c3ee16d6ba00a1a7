// vm_memory.h - the Lua state's allocator and the memory budget of script
// code (ms_script_memory_mb).
//
// The allocator counts the bytes the state holds. While script code runs in
// an entry (vm_entry_scope), a request that would take the count past the
// budget is refused: Lua turns that into an ordinary "not enough memory"
// error of the script, which ends the level like any error of an entry, and
// the garbage the script left is collected when the entry ends. Outside
// script code (the VM's own pushes between calls, registration, loading a
// chunk) nothing is refused: Lua has no protected call around those, and a
// refusal there would end the process.
//
// The bookkeeping is an add and a compare per allocation (bench/mapscript_guard
// times a table build through the plug-in beside a bare Lua state).
//
// What scripts make the library keep outside the state counts against the
// same budget (charges, below): without it a loop of CallFunction, flags or
// MessageBox calls would hold gigabytes that the budget never sees.
#pragma once

#include <cstddef>
#include <new>

// lua_Alloc for lua_newstate; `ud` is unused.
void *vm_memory_alloc(void *ud, void *ptr, size_t old_size, size_t new_size);

// Bytes the state holds now (charges not included).
size_t vm_memory_in_use();

// The outermost entry into script code (vm_entry_scope) opens the budget in
// force (vm_memory_budget_bytes) and closes it when it ends; entries nested
// in it run on the same budget and call neither. When the budget closes
// after a refusal, the state's garbage is collected.
void vm_memory_open();
void vm_memory_close();

// ---- charges: memory kept for script code outside the state ---------------
//
// Records the library keeps because a script asked for them (timers, delayed
// firings, flags, console variables) and texts it hands the host to keep
// (entity texts, queued command lines) are charged while they live. Inside
// an entry a charge that would take the count past the budget is refused:
// vm_memory_charge throws vm_memory_refusal, a std::bad_alloc, which the
// binder raises as the script's "not enough memory" error, the same error as
// for the state's own memory. Outside an entry nothing is refused, but the
// bytes count, so the next entry finds the budget that much smaller.
//
// Pitfalls:
// - Charge before the record is made, so a refusal leaves nothing behind,
//   and release exactly what was charged when the record goes (every way it
//   can go: run, removed, dropped by a load or a restore). vm_memory_hold
//   does both for a record whose allocation may still fail.
// - A refusal is a C++ exception: only code that a bound function runs, or
//   that catches std::bad_alloc itself, may charge inside an entry. Lua's
//   longjmp must never be taken over C++ frames, so nothing raises directly.

// What a charge's refusal throws; what() is "not enough memory".
class vm_memory_refusal : public std::bad_alloc {
public:
    const char *what() const noexcept override;
};

// What one block costs besides its own bytes: the allocator's header and,
// for a list node, its two links. Records are charged at their size plus
// this, so a count of records reads as the memory they take.
constexpr size_t vm_memory_block_overhead = 4 * sizeof(void *);

// What a host spends besides the characters on a text it keeps for the
// library (a string's header and an index or queue entry: the dev host's
// string pool and console queue spend 40 to 60 bytes).
constexpr size_t vm_memory_host_text_overhead = 64;

// Records the library keeps until it frees them.
void vm_memory_charge(size_t bytes);
void vm_memory_release(size_t bytes);

// Texts the host keeps for the rest of the level (alloc_string): given back
// by vm_memory_new_level.
void vm_memory_charge_for_level(size_t bytes);

// Command lines queued through server_command, which the host keeps until it
// runs its queue once a frame: given back once the host's clock has moved on
// (seen where the count matters, never on the way into an entry), and by
// vm_memory_new_level.
void vm_memory_charge_for_frame(size_t bytes);

// A script load or a saved game's restore begins a level: the host has let
// go of the old level's texts and of the lines it queued.
void vm_memory_new_level();

// Bytes charged now, of every kind.
size_t vm_memory_charged();

// A charge given back when the hold ends, unless kept: for a record whose
// own allocation may still fail after it was charged.
class vm_memory_hold {
public:
    explicit vm_memory_hold(size_t bytes) : bytes_(bytes) { vm_memory_charge(bytes); }
    ~vm_memory_hold() {
        if (bytes_ != 0)
            vm_memory_release(bytes_);
    }
    vm_memory_hold(const vm_memory_hold &) = delete;
    vm_memory_hold &operator=(const vm_memory_hold &) = delete;

    // The record was made: it now owns the charge.
    void keep() { bytes_ = 0; }

private:
    size_t bytes_;
};
