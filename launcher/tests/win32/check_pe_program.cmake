# check_pe_program.cmake - nightwell.exe as a Windows program, read from its
# PE headers with objdump -p (no Wine: the 32-bit build checks it too):
# the machine, the GUI subsystem, imports from system DLLs only (the
# compiler's runtime is linked in, never a MinGW DLL), and the resources:
# bitmap (2), icon (3), icon group (14) and manifest (24).
#
#   cmake -D OBJDUMP=<objdump> -D PROGRAM=<exe> -D FORMAT=<pei-i386|pei-x86-64> -P check_pe_program.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump cannot read ${PROGRAM}")
endif()
set(problems "")

if(NOT headers MATCHES "file format ${FORMAT}\n")
  list(APPEND problems "not of format ${FORMAT}")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000002[ \t]+\\(Windows GUI\\)")
  list(APPEND problems "not a GUI subsystem program")
endif()

set(system_dlls advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  list(APPEND problems "no import table found")
endif()
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    list(APPEND problems "imports ${dll}, which is no system DLL")
  endif()
endforeach()

# The type table is the first level of the resource directory.
string(REGEX MATCHALL "\n[0-9a-f]+   Entry: ID: 0x0000[0-9a-f][0-9a-f]" types "${headers}")
foreach(type 02 03 0e 18)
  if(NOT types MATCHES "ID: 0x0000${type}")
    list(APPEND problems "no resource of type 0x${type}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${PROGRAM}:\n  ${text}")
endif()
message(STATUS "${PROGRAM}: ${FORMAT}, GUI, imports: ${imports}")
