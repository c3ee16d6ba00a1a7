# check_stack_cleanup32.cmake - the 32-bit nightdrv.dll starts at
# DllInitialize (the image's entry point is the export of ordinal 1) and
# keeps the standard calling convention of 32-bit OpenGL, read from its
# machine code:
#   - every forwarded export is one indirect jump through the system entry
#     table, so the system entry removes the arguments and returns straight
#     to the caller;
#   - every export with a body of its own (the Glmf entries, glGetString,
#     wglChoosePixelFormat, DllInitialize) returns with "ret n", n being the
#     argument bytes that MinGW's opengl32 import library records for the
#     system's entry of that name (DllInitialize: the loader's three words),
#     or ends in a jump to the system entry of the same name, which removes
#     the same arguments.
#
#   cmake -D OBJDUMP=<objdump> -D NM=<nm> -D DLL=<nightdrv.dll> -D LIST=<exports.list>
#         -D IMPORT_LIB=<libopengl32.a> -P check_stack_cleanup32.cmake
cmake_minimum_required(VERSION 3.25)

# The loader calls the entry point with module handle, reason and reserved.
set(entry_argument_bytes 12)

execute_process(COMMAND ${NM} ${IMPORT_LIB} OUTPUT_VARIABLE import_symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} ${IMPORT_LIB} failed")
endif()
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${DLL} OUTPUT_VARIABLE code RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -d ${DLL} failed")
endif()

# The loader's entry point is DllInitialize itself, not a runtime start-up
# routine: the header's entry address is the export's address.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE headers)
if(NOT headers MATCHES "AddressOfEntryPoint[ \t]+0*([0-9a-fA-F]+)")
  message(FATAL_ERROR "${DLL}: no entry point")
endif()
set(entry_rva ${CMAKE_MATCH_1})
if(NOT headers MATCHES "\\[ *0\\] \\+base\\[ *1\\] +0*([0-9a-fA-F]+) +Export RVA")
  message(FATAL_ERROR "${DLL}: no export of ordinal 1")
endif()
if(NOT entry_rva STREQUAL CMAKE_MATCH_1)
  message(FATAL_ERROR "${DLL}: entry point at ${entry_rva}, DllInitialize (ordinal 1) at ${CMAKE_MATCH_1}")
endif()

# The argument bytes of `name` in the import library ("_name@n").
function(system_argument_bytes name out)
  if(NOT import_symbols MATCHES " T _${name}@([0-9]+)\n")
    message(FATAL_ERROR "${IMPORT_LIB} has no _${name}@n")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# The disassembly of the function at label `label`, up to the next label.
function(function_code label out)
  string(FIND "${code}" "<${label}>:\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${DLL}: no code for ${label}")
  endif()
  string(SUBSTRING "${code}" ${start} -1 rest)
  string(FIND "${rest}" "\n\n" stop)
  string(SUBSTRING "${rest}" 0 ${stop} body)
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

set(faults "")
file(STRINGS ${LIST} lines REGEX "^[A-Za-z_]")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+([a-z]+)" _ "${line}")
  set(name ${CMAKE_MATCH_1})
  set(role ${CMAKE_MATCH_2})
  if(role STREQUAL "forward")
    function_code(_${name} body)
    string(REGEX MATCH ":\n[ \t]*[0-9a-f]+:[ \t]+([^\n]*)" _ "${body}")
    if(NOT CMAKE_MATCH_1 MATCHES "^jmp +\\*0x[0-9a-f]+$")
      list(APPEND faults "${name}: starts with '${CMAKE_MATCH_1}', not a table jump")
    endif()
    continue()
  endif()
  if(role STREQUAL "entry")
    set(bytes ${entry_argument_bytes})
  else()
    system_argument_bytes(${name} bytes)
  endif()
  # Bodies written in C++ carry the stdcall decoration; the Glmf bodies are
  # plain labels.
  if(code MATCHES "<_${name}@[0-9]+>:\n")
    function_code("_${name}@${bytes}" body)
  else()
    function_code(_${name} body)
  endif()
  math(EXPR hex_bytes "${bytes}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX MATCHALL "ret[ \t]*[^\n]*" returns "${body}")
  if(NOT returns AND NOT body MATCHES "jmp +\\*")
    list(APPEND faults "${name}: neither returns nor jumps on")
  endif()
  foreach(return IN LISTS returns)
    string(STRIP "${return}" return)
    if(NOT return MATCHES "^ret +\\$${hex_bytes}$")
      list(APPEND faults "${name}: '${return}', the caller pushed ${bytes} bytes")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${DLL}:\n  ${text}")
endif()
message(STATUS "${DLL}: forwards jump, bodies remove their arguments")
