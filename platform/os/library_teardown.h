// library_teardown.h - why a library's teardown is running: a real unload,
// or the end of the process.
//
// A library's static destructors run in both cases. They differ in what may
// still happen: after a real unload nothing may call into the library any
// more (its callers' contract), but at process exit other threads can still
// be running and calling in while the destructors run. State those threads
// use must therefore stay alive at exit; only an unload may tear it down.
//
// On Windows the loader says which it is (DllMain's reserved argument, or
// RtlDllShutdownInProgress). The POSIX loader runs a library's destructors
// at dlclose and at exit alike and does not say which; there the answer is
// always process_exit. That costs nothing: an unloaded library's memory goes
// with its mapping, and no object a teardown would destroy (a lock, an
// allocator over the C heap) holds a system resource beyond it.
#pragma once

namespace os {

enum class LibraryTeardown { unload, process_exit };

// Meaningful only while a library's static destructors are running.
LibraryTeardown library_teardown_reason();

} // namespace os
