# check_pe_exports.cmake - compares a PE DLL's export table with a name list.
#
#   cmake -D OBJDUMP=<objdump> -D DLL=<file.dll> -D NAMES=<list> [-D COUNT=<n>]
#         [-D ORDINALS=sorted] -P check_pe_exports.cmake
#
# NAMES holds one name per line as its first word ('#' lines are comments).
# The DLL must export exactly those names (COUNT of them when given), each by
# name. With ORDINALS=sorted the ordinals must also be 1 to n in ascending
# byte order of the names, worked out here and not taken from the build.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# objdump lists the name pointer table as "[index] name", the index being
# the ordinal minus the table's ordinal base.
if(NOT dump MATCHES "Ordinal Base[ \t]+([0-9]+)")
  message(FATAL_ERROR "${DLL}: no export table")
endif()
set(base ${CMAKE_MATCH_1})
if(NOT dump MATCHES "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(.*)")
  message(FATAL_ERROR "${DLL}: no export name table")
endif()
string(REPLACE "\n" ";" lines "${CMAKE_MATCH_1}")
set(actual "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*\\[ *([0-9]+)\\] +([A-Za-z_][A-Za-z0-9_@]*)[ \t]*$")
    math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
    list(APPEND actual "${ordinal} ${CMAKE_MATCH_2}")
  else()
    break()
  endif()
endforeach()

file(STRINGS ${NAMES} name_lines REGEX "^[A-Za-z_]")
set(names "")
foreach(line IN LISTS name_lines)
  string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names COMPARE STRING CASE SENSITIVE)
list(LENGTH names n_names)
if(COUNT AND NOT n_names EQUAL COUNT)
  message(FATAL_ERROR "${NAMES}: ${n_names} names, ${COUNT} expected")
endif()

set(wanted "")
set(ordinal 0)
foreach(name IN LISTS names)
  math(EXPR ordinal "${ordinal} + 1")
  if(ORDINALS STREQUAL "sorted")
    list(APPEND wanted "${ordinal} ${name}")
  else()
    list(APPEND wanted "${name}")
  endif()
endforeach()
if(NOT ORDINALS STREQUAL "sorted")
  list(TRANSFORM actual REPLACE "^[0-9]+ " "")
endif()

list(SORT actual)
list(SORT wanted)
if(NOT actual STREQUAL wanted)
  list(LENGTH actual n_actual)
  set(missing ${wanted})
  list(REMOVE_ITEM missing ${actual})
  set(extra ${actual})
  list(REMOVE_ITEM extra ${wanted})
  message(FATAL_ERROR "${DLL}: ${n_actual} exports, ${n_names} expected\n"
    "  missing or misnumbered: ${missing}\n  unexpected: ${extra}")
endif()
message(STATUS "${DLL}: exactly the ${n_names} listed exports")
