# check_pe_devhost.cmake - devhost.exe as a Windows program, read from its PE
# headers with objdump -p (no Wine: the 32-bit build checks it too): the
# machine, the console subsystem (its console is standard input and output),
# and imports from system DLLs and the kit's own shared DLLs only: the
# compiler's runtime is linked in, never a MinGW DLL, and the plug-ins
# (mapscript.dll, hudkit.dll) are never imported, as they are loaded by path
# from whichever folder --plugins names.
#
#   cmake -D OBJDUMP=<objdump> -D PROGRAM=<exe> -D FORMAT=<pei-i386|pei-x86-64>
#         -D KIT_DLLS=<list of the kit's DLL names> -P check_pe_devhost.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump cannot read ${PROGRAM}")
endif()
set(problems "")

if(NOT headers MATCHES "file format ${FORMAT}\n")
  list(APPEND problems "not of format ${FORMAT}")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)")
  list(APPEND problems "not a console subsystem program")
endif()

set(system_dlls advapi32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll winmm.dll ws2_32.dll)
string(TOLOWER "${KIT_DLLS}" kit_dlls)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  list(APPEND problems "no import table found")
endif()
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls AND NOT dll IN_LIST kit_dlls)
    list(APPEND problems "imports ${dll}, which is neither a system DLL nor one of the kit's (${KIT_DLLS})")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${PROGRAM}:\n  ${text}")
endif()
message(STATUS "${PROGRAM}: ${FORMAT}, console, imports: ${imports}")
