// loaded_library.cpp - a small library for the file tests to load into a
// process and then replace on disk while that process still runs it.
extern "C" [[gnu::visibility("default")]] int os_test_loaded_answer() { return 42; }
