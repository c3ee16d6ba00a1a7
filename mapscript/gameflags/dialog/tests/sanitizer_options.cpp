// sanitizer_options.cpp - sanitizer runtime defaults for the dialog's window
// tests, which start Qt. The runtimes look these functions up by their fixed
// names; builds without sanitizers never call them.
//
// Qt loads its platform plug-in with dlopen. On this glibc the address
// sanitizer misreads such a library's dynamic thread-local block and its
// leak pass crashes at exit; not tracking dynamic TLS avoids that while leak
// checking stays on.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// Fontconfig keeps a configuration block it never frees once Qt has asked it
// for fonts; that leak is the library's, not ours.
extern "C" __attribute__((visibility("default"), used)) const char *__lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
