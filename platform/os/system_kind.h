// system_kind.h - which family of systems the program is built for.
//
// For the few rules that follow the system rather than a service of it (the
// shape of a path): code asks this constant instead of testing the compiler's
// system macros, so that only the platform layer knows them.
#pragma once

namespace os {

#if defined(_WIN32)
inline constexpr bool windows_host = true;
#else
inline constexpr bool windows_host = false;
#endif

} // namespace os
