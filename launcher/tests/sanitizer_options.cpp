// sanitizer_options.cpp - default options of the address sanitizer runtime
// for the programs that start Qt.
//
// Qt loads its platform plug-in with dlopen. On this glibc the runtime
// misreads the layout of such a library's dynamic thread-local block and the
// leak pass at exit crashes while scanning it. Not tracking dynamic TLS
// avoids the crash; leak checking itself stays on. The runtime looks this
// function up by its fixed name; other builds never call it.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options() {
    return "intercept_tls_get_addr=0";
}
