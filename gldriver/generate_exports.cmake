# generate_exports.cmake - turns exports.list into the build's generated
# sources. Run as a script at build time:
#
#   cmake -D LIST=<exports.list> -D OUT_DIR=<dir> -D MODE=shim|fake
#         [-D OMIT=<name>] -P generate_exports.cmake
#
# MODE shim writes, for the nightdrv library:
#   forward_stubs.S   one jump through the system entry table per forwarded
#                     name, and the one empty body of the "nothing" names
#   forward_slots.h   the table size and the slot of each overridden name
#   forward_names.cpp the names in table order: the lookup order
#   nightdrv.exports  linker version script: exactly the listed names
#   nightdrv.def      module-definition file for a 32-bit Windows build
#                     (ordinals 1..N in list order)
# MODE fake writes, for the tests' recording system library:
#   fake_stubs.S       one recording stub per table name, exported as an
#                      indirect function whose resolver counts the lookups
#                      of that name (fake_stubs_without_<OMIT>.S when OMIT
#                      is given)
#   fake_names.cpp     the names in table order and the lookup counters
#
# The table holds the forward and override names, in list order. The list
# must be in ascending byte order without repeats: that order is the lookup
# order and the ordinal order, so a misplaced line is a build error.
cmake_minimum_required(VERSION 3.25)

# The standard's 32-bit module-definition file allows ordinals up to 65535;
# the list is far below that, but an empty list is surely a mistake.
set(minimum_names 1)

function(fail message)
  message(FATAL_ERROR "${LIST}: ${message}")
endfunction()

# Reads the list into names/roles (parallel lists) and checks it.
function(read_list)
  file(STRINGS "${LIST}" lines)
  set(names "")
  set(roles "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+(entry|nothing|forward|override)[ \t]*$")
      fail("bad line '${line}' (want: name role)")
    endif()
    list(APPEND names "${CMAKE_MATCH_1}")
    list(APPEND roles "${CMAKE_MATCH_2}")
  endforeach()
  list(LENGTH names count)
  if(count LESS minimum_names)
    fail("no names")
  endif()
  set(sorted ${names})
  list(SORT sorted COMPARE STRING CASE SENSITIVE)
  list(REMOVE_DUPLICATES sorted)
  if(NOT sorted STREQUAL names)
    fail("names must be unique and in ascending byte order")
  endif()
  set(names "${names}" PARENT_SCOPE)
  set(roles "${roles}" PARENT_SCOPE)
endfunction()

# Writes `content` to `file` only when it differs, so an unchanged list does
# not rebuild what depends on the outputs.
function(write_if_changed file content)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${content}")
endfunction()

set(generated_banner "Generated from gldriver/exports.list by generate_exports.cmake; do not edit.")
set(asm_tail "\n# No executable stack.\n\t.section .note.GNU-stack,\"\",@progbits\n")

function(asm_function_head out name)
  set(${out} "\t.globl ${name}\n\t.type ${name}, @function\n" PARENT_SCOPE)
endfunction()

function(write_shim)
  set(stubs "# forward_stubs.S - ${generated_banner}\n#\n")
  string(APPEND stubs "# Each forwarded export is a single indirect jump through its slot of the\n")
  string(APPEND stubs "# system entry table: the arguments, registers and stack reach the system\n")
  string(APPEND stubs "# entry untouched, and it returns straight to the caller.\n\t.text\n")
  set(nothing_heads "")
  set(nothing_names "")
  set(table_names "")
  set(slots "")
  set(exports "")
  set(def "LIBRARY opengl32.dll\nEXPORTS\n")
  set(slot 0)
  set(ordinal 0)
  foreach(name role IN ZIP_LISTS names roles)
    math(EXPR ordinal "${ordinal} + 1")
    string(APPEND exports "    ${name};\n")
    string(APPEND def "    ${name} @${ordinal}\n")
    if(role STREQUAL "nothing")
      asm_function_head(head ${name})
      string(APPEND nothing_heads "${head}")
      list(APPEND nothing_names ${name})
    elseif(role STREQUAL "forward" OR role STREQUAL "override")
      string(APPEND table_names "    \"${name}\",\n")
      if(role STREQUAL "forward")
        math(EXPR offset "${slot} * 8")
        asm_function_head(head ${name})
        string(APPEND stubs "\n\t.p2align 4\n${head}${name}:\n\tjmp *nightdrv_system_entries+${offset}(%rip)\n\t.size ${name}, .-${name}\n")
      else()
        string(APPEND slots "inline constexpr std::size_t slot_${name} = ${slot};\n")
      endif()
      math(EXPR slot "${slot} + 1")
    endif()
  endforeach()
  if(nothing_names)
    string(APPEND stubs "\n# The entries the shim answers itself: one empty body, no arguments.\n\t.p2align 4\n${nothing_heads}")
    foreach(name IN LISTS nothing_names)
      string(APPEND stubs "${name}:\n")
    endforeach()
    string(APPEND stubs "\tret\n")
    foreach(name IN LISTS nothing_names)
      string(APPEND stubs "\t.size ${name}, .-${name}\n")
    endforeach()
  endif()
  string(APPEND stubs "${asm_tail}")

  set(header "// forward_slots.h - ${generated_banner}\n#pragma once\n\n#include <cstddef>\n\nnamespace nightdrv {\n\n")
  string(APPEND header "// Entries of the system entry table (forwarded and overridden names).\ninline constexpr std::size_t forwarded_count = ${slot};\n\n${slots}\n} // namespace nightdrv\n")

  set(names_cpp "// forward_names.cpp - ${generated_banner}\n#include \"forward_slots.h\"\n#include \"forward_table.h\"\n\nnamespace nightdrv {\n\n")
  string(APPEND names_cpp "const char *const forwarded_names[forwarded_count] = {\n${table_names}};\n\n} // namespace nightdrv\n")

  write_if_changed("${OUT_DIR}/forward_stubs.S" "${stubs}")
  write_if_changed("${OUT_DIR}/forward_slots.h" "${header}")
  write_if_changed("${OUT_DIR}/forward_names.cpp" "${names_cpp}")
  write_if_changed("${OUT_DIR}/nightdrv.exports" "# ${generated_banner}\n{\n  global:\n${exports}  local: *;\n};\n")
  write_if_changed("${OUT_DIR}/nightdrv.def" "; ${generated_banner}\n${def}")
endfunction()

function(write_fake)
  if(OMIT)
    set(stubs_file "fake_stubs_without_${OMIT}.S")
  else()
    set(stubs_file "fake_stubs.S")
  endif()
  set(stubs "# ${stubs_file} - ${generated_banner}\n#\n")
  string(APPEND stubs "# Each entry's body loads its table slot number and goes to the common\n")
  string(APPEND stubs "# recorder. The exported name is an indirect function: every lookup of it\n")
  string(APPEND stubs "# runs its resolver, which counts the lookup and answers the body.\n\t.text\n")
  set(table_names "")
  set(slot 0)
  foreach(name role IN ZIP_LISTS names roles)
    if(NOT (role STREQUAL "forward" OR role STREQUAL "override"))
      continue()
    endif()
    string(APPEND table_names "    \"${name}\",\n")
    if(NOT name STREQUAL "${OMIT}")
      set(body "fake_gl_body_${slot}")
      string(APPEND stubs "\n\t.p2align 4\n\t.type ${body}, @function\n${body}:\n\tmovl $${slot}, %eax\n\tjmp fake_gl_record_call\n\t.size ${body}, .-${body}\n")
      string(APPEND stubs "\t.globl ${name}\n\t.type ${name}, @gnu_indirect_function\n${name}:\n")
      string(APPEND stubs "\tmovl $${slot}, %edi\n\tleaq ${body}(%rip), %rsi\n\tjmp fake_gl_count_lookup\n\t.size ${name}, .-${name}\n")
    endif()
    math(EXPR slot "${slot} + 1")
  endforeach()
  string(APPEND stubs "${asm_tail}")
  set(names_cpp "// fake_names.cpp - ${generated_banner}\n#include <cstddef>\n#include <cstdint>\n\n")
  string(APPEND names_cpp "extern const std::size_t fake_gl_entry_count = ${slot};\nextern const char *const fake_gl_entry_names[] = {\n${table_names}};\n")
  string(APPEND names_cpp "extern std::uint64_t fake_gl_lookup_counts[];\nstd::uint64_t fake_gl_lookup_counts[${slot}] = {};\n")
  write_if_changed("${OUT_DIR}/${stubs_file}" "${stubs}")
  write_if_changed("${OUT_DIR}/fake_names.cpp" "${names_cpp}")
endfunction()

if(NOT LIST OR NOT OUT_DIR)
  message(FATAL_ERROR "usage: cmake -D LIST=... -D OUT_DIR=... -D MODE=shim|fake [-D OMIT=name] -P generate_exports.cmake")
endif()
read_list()
file(MAKE_DIRECTORY "${OUT_DIR}")
if(MODE STREQUAL "shim")
  write_shim()
elseif(MODE STREQUAL "fake")
  write_fake()
else()
  message(FATAL_ERROR "MODE must be shim or fake")
endif()
