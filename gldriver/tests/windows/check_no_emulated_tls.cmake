# check_no_emulated_tls.cmake - nightdrv.dll carries none of MinGW's
# emulated thread-local storage and no winpthreads. The loader calls
# DllInitialize directly, with the runtime's start-up skipped, and that
# entry point loads the system library and looks up every entry: code it
# reaches must not depend on TLS keys or thread bookkeeping that start-up
# would have made. A thread_local, or anything that may throw, in the code
# the shim links pulls these in.
#
#   cmake -D NM=<nm> -D DLL=<nightdrv.dll> -P check_no_emulated_tls.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${NM} ${DLL} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
# A stripped image would pass vacuously: insist on seeing the entry point.
if(failed OR NOT symbols MATCHES "DllInitialize")
  message(FATAL_ERROR "${NM} ${DLL}: no symbol table to check")
endif()
string(REGEX MATCHALL "[^\n]*(__emutls_|pthread_)[^\n]*" found "${symbols}")
if(found)
  list(JOIN found "\n" lines)
  message(FATAL_ERROR "${DLL} links emulated TLS or winpthreads:\n${lines}")
endif()
