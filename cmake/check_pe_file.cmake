# check_pe_file.cmake - a kit DLL or console program as Windows sees it, read
# from its PE headers with objdump -p (no Wine: the 32-bit build checks it
# too): the machine, DLL or console program, and imports from system DLLs
# and the kit's own DLLs only (the toolkit's libraries and the compiler's
# runtime are linked in, so a game folder needs no third-party DLL).
#
#   cmake -D OBJDUMP=<objdump> -D FILE=<dll|exe> -D FORMAT=<pei-i386|pei-x86-64>
#         -D KIND=<dll|console> [-D KIT_DLLS=<a.dll;b.dll>] -P check_pe_file.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump cannot read ${FILE}")
endif()
set(problems "")

if(NOT headers MATCHES "file format ${FORMAT}\n")
  list(APPEND problems "not of format ${FORMAT}")
endif()
# The file header's characteristics: 0x2000 marks a DLL.
if(NOT headers MATCHES "\nCharacteristics 0x([0-9a-f]+)\n")
  list(APPEND problems "no file characteristics")
else()
  math(EXPR is_dll "0x${CMAKE_MATCH_1} & 0x2000")
  if(KIND STREQUAL dll AND NOT is_dll)
    list(APPEND problems "not a DLL")
  elseif(KIND STREQUAL console)
    if(is_dll)
      list(APPEND problems "a DLL, not a program")
    endif()
    if(NOT headers MATCHES "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)")
      list(APPEND problems "not a console program")
    endif()
  endif()
endif()

set(allowed advapi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll ws2_32.dll)
foreach(dll IN LISTS KIT_DLLS)
  string(TOLOWER "${dll}" dll)
  list(APPEND allowed ${dll})
endforeach()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  list(APPEND problems "no import table found")
endif()
set(names "")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  list(APPEND names ${dll})
  if(NOT dll IN_LIST allowed)
    list(APPEND problems "imports ${dll}, which is neither a system DLL nor one of the kit's (${KIT_DLLS})")
  endif()
endforeach()
# A kit DLL named but not imported means the file was linked otherwise than
# the kit's layout expects (a private toolkit copy, say).
foreach(dll IN LISTS KIT_DLLS)
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST names)
    list(APPEND problems "does not import ${dll}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${FILE}:\n  ${text}")
endif()
message(STATUS "${FILE}: ${FORMAT}, ${KIND}, imports: ${names}")
