// flag_store.h - the game flags store: named integers that outlive a map.
//
// One module-wide list, newest flag first. A flag is named by its first 63
// characters, case-sensitively: longer names are stored cut, and two names
// that agree on those characters are one flag. Expiration 0 never expires;
// n >= 1 is removed by flag_remove_expired(m) for any m >= n.
//
// The store exists from library load; only a restore (flag_clear) empties it,
// a script load does not. No lock: scripts, VM_GetFlag and the flags dialog
// use it in turn on the host's server thread.
//
// A null name is taken as "" everywhere here, so the host and the dialog can
// never make the store dereference null; scripts are refused before that
// (flags_api).
#pragma once

#include <cstdint>
#include <functional>

// Name plus terminator; also the saved element's name field.
constexpr int game_flag_name_size = 64;

struct game_flag {
    char name[game_flag_name_size];
    int32_t value;      // booleans are 1 and 0
    int32_t expiration; // 0: never
};

// The first flag from the head with that name, or null.
const game_flag *flag_find(const char *name);

// Position of that flag from the head (0-based), or -1.
int32_t flag_index(const char *name);

// Sets the value. An existing flag keeps its expiration when `expiration` is
// negative; a new flag (inserted at the head) gets 0 then.
void flag_set(const char *name, int32_t value, int32_t expiration);

// 0 for a name not in the store (which is not created).
int32_t flag_value(const char *name);
int32_t flag_expiration(const char *name);

void flag_remove(const char *name);

// Removes every flag with 1 <= expiration <= n; returns how many.
int32_t flag_remove_expired(int32_t n);

void flag_clear();

// ---- walking, save and restore ---------------------------------------------

int32_t flag_count();

// The flag `number` places after the head, or null past the end.
const game_flag *flag_at(int32_t number);

// Visits every flag from the head (newest) to the oldest. The visitor must
// not change the store.
void flag_for_each(const std::function<void(const game_flag &)> &visit);

// Inserts a restored flag at the head as it was saved, without looking for
// an existing flag of that name (the restore began with an empty store).
void flag_restore(const game_flag &flag);
