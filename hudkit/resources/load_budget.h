// load_budget.h - how much decoded UI data one level may bring: pixels of
// images and bitmap fonts, entries of string packages.
//
// A downloaded modification's files are small on disk and large decoded (a
// run-length TGA of a few hundred kilobytes is a 4096 x 4096 image; a string
// package of 9-byte entries keeps 72 bytes an entry). The budget is spent by
// what is newly decoded and starts afresh at every init, that is with every
// level: a file past it is treated as a file that does not load.
//
// Call order: reset_load_budget() at init, then the loaders ask fits_* before
// decoding and take_* once the data was kept. Single-threaded, as the
// library is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hudkit {

// 32 Mi pixels (128 MiB as RGBA): two of the toolkit's largest images, and
// more than ten times the sample's whole UI at the largest width class (all
// images and the five 1600 fonts, 2.8 Mi pixels).
inline constexpr uint64_t level_pixel_budget = uint64_t{32} << 20;
// 256 Ki entries (18 MiB kept): a whole game's UI holds a few thousand texts.
inline constexpr size_t level_package_entry_budget = size_t{256} << 10;

void reset_load_budget();

// The width times height a TGA header declares; 0 for data too short to
// have one or declaring more than the toolkit decodes (it refuses those).
uint64_t tga_declared_pixels(const void *data, int length);

bool fits_pixels(uint64_t pixels);
void take_pixels(uint64_t pixels);
// The console line after a load's "Failed" that says why.
void report_pixels_over(const char *path, uint64_t pixels);

// Entries still free for this level's packages.
size_t package_entries_left();
void take_package_entries(size_t entries);
// A reload's replaced package: its entries are free again.
void give_back_package_entries(size_t entries);
void report_entries_over(const char *package);

} // namespace hudkit
