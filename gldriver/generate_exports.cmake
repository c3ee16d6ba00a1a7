# generate_exports.cmake - turns exports.list into the build's generated
# sources. Run as a script at build time:
#
#   cmake -D LIST=<exports.list> -D OUT_DIR=<dir> -D MODE=shim|fake
#         [-D OMIT=<name>] [-D ABI=elf64|elf32|win32|win64] -P generate_exports.cmake
#
# ABI picks the assembly: ELF x86-64 (the default), ELF i386 (position-
# independent code without a PC-relative data operand: each stub finds the
# table from its own address), 32-bit Windows (PE, leading underscores, the
# Glmf bodies pop their arguments) or 64-bit Windows (PE, the Microsoft x64
# convention in the recording stubs).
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
  set(arg_bytes "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+(entry|nothing|forward|override)([ \t]+([0-9]+))?[ \t]*$")
      fail("bad line '${line}' (want: name role [argument bytes])")
    endif()
    list(APPEND names "${CMAKE_MATCH_1}")
    list(APPEND roles "${CMAKE_MATCH_2}")
    if("${CMAKE_MATCH_4}" STREQUAL "")
      list(APPEND arg_bytes 0)
    else()
      list(APPEND arg_bytes "${CMAKE_MATCH_4}")
    endif()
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
  set(arg_bytes "${arg_bytes}" PARENT_SCOPE)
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
if(NOT ABI)
  set(ABI elf64)
endif()
if(NOT ABI MATCHES "^(elf64|elf32|win32|win64)$")
  message(FATAL_ERROR "ABI must be elf64, elf32, win32 or win64")
endif()
if(ABI MATCHES "^elf")
  set(asm_tail "\n# No executable stack.\n\t.section .note.GNU-stack,\"\",@progbits\n")
else()
  set(asm_tail "")
endif()
# C names carry a leading underscore in 32-bit Windows objects.
if(ABI STREQUAL "win32")
  set(c_prefix "_")
  set(word 4)
elseif(ABI STREQUAL "elf32")
  set(c_prefix "")
  set(word 4)
else()
  set(c_prefix "")
  set(word 8)
endif()

function(asm_function_head out name)
  if(ABI MATCHES "^elf")
    set(${out} "\t.globl ${name}\n\t.type ${name}, @function\n" PARENT_SCOPE)
  else()
    set(${out} "\t.globl ${c_prefix}${name}\n\t.def ${c_prefix}${name}; .scl 2; .type 32; .endef\n" PARENT_SCOPE)
  endif()
endfunction()

function(asm_function_end out name)
  if(ABI MATCHES "^elf")
    set(${out} "\t.size ${name}, .-${name}\n" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# A local function that answers its return address in %ecx: the one way
# 32-bit x86 code learns where it is. The thunk's own call and return leave
# the stack as they found it.
function(asm_pc_thunk out name)
  set(${out} "\n\t.p2align 4\n\t.type ${name}, @function\n${name}:\n\tmovl (%esp), %ecx\n\tret\n\t.size ${name}, .-${name}\n" PARENT_SCOPE)
endfunction()

# The address of the global offset table in %ecx, from the thunk: the
# assembler fixes up the addend of the add that follows the call.
function(asm_load_got out thunk)
  set(${out} "\tcall ${thunk}\n\taddl $_GLOBAL_OFFSET_TABLE_, %ecx\n" PARENT_SCOPE)
endfunction()

# One jump through slot `offset` (bytes) of the system entry table.
function(asm_table_jump out offset)
  if(ABI STREQUAL "win32")
    set(${out} "\tjmp *${c_prefix}nightdrv_system_entries+${offset}\n" PARENT_SCOPE)
  elseif(ABI STREQUAL "elf32")
    # The table is the shim's own (hidden) data, at a fixed distance from
    # the offset table that the link fixes. %ecx is the one register used:
    # it is a scratch register at every call and, like every register,
    # carries no argument (all arguments are on the stack), and the stub
    # pushes nothing, so the system entry sees the caller's stack and
    # returns straight to the caller.
    asm_load_got(got nightdrv_pc_thunk)
    set(${out} "${got}\tjmp *nightdrv_system_entries@GOTOFF+${offset}(%ecx)\n" PARENT_SCOPE)
  else()
    set(${out} "\tjmp *nightdrv_system_entries+${offset}(%rip)\n" PARENT_SCOPE)
  endif()
endfunction()

function(write_shim)
  set(stubs "# forward_stubs.S - ${generated_banner}\n#\n")
  string(APPEND stubs "# Each forwarded export is a single indirect jump through its slot of the\n")
  string(APPEND stubs "# system entry table: the arguments, registers and stack reach the system\n")
  string(APPEND stubs "# entry untouched, and it returns straight to the caller.\n\t.text\n")
  if(ABI STREQUAL "elf32")
    asm_pc_thunk(thunk nightdrv_pc_thunk)
    string(APPEND stubs "${thunk}")
  endif()
  set(nothing_heads "")
  set(nothing_names "")
  set(table_names "")
  set(slots "")
  set(exports "")
  set(def "LIBRARY opengl32.dll\nEXPORTS\n")
  set(slot 0)
  set(ordinal 0)
  set(nothing_bodies "")
  foreach(name role bytes IN ZIP_LISTS names roles arg_bytes)
    math(EXPR ordinal "${ordinal} + 1")
    string(APPEND exports "    ${name};\n")
    string(APPEND def "    ${name} @${ordinal}\n")
    if(role STREQUAL "nothing")
      asm_function_head(head ${name})
      asm_function_end(tail ${name})
      if(ABI STREQUAL "win32")
        # Callee-pops: each body removes its own arguments.
        string(APPEND nothing_bodies "\n\t.p2align 4\n${head}${c_prefix}${name}:\n\tret $${bytes}\n${tail}")
      else()
        string(APPEND nothing_heads "${head}")
        list(APPEND nothing_names ${name})
      endif()
    elseif(role STREQUAL "forward" OR role STREQUAL "override")
      string(APPEND table_names "    \"${name}\",\n")
      if(role STREQUAL "forward")
        math(EXPR offset "${slot} * ${word}")
        asm_function_head(head ${name})
        asm_function_end(tail ${name})
        asm_table_jump(jump ${offset})
        string(APPEND stubs "\n\t.p2align 4\n${head}${c_prefix}${name}:\n${jump}${tail}")
      else()
        string(APPEND slots "inline constexpr std::size_t slot_${name} = ${slot};\n")
      endif()
      math(EXPR slot "${slot} + 1")
    endif()
  endforeach()
  if(nothing_names)
    string(APPEND stubs "\n# The entries the shim answers itself: one empty body; the callers remove\n# any arguments.\n\t.p2align 4\n${nothing_heads}")
    foreach(name IN LISTS nothing_names)
      string(APPEND stubs "${name}:\n")
    endforeach()
    string(APPEND stubs "\tret\n")
    foreach(name IN LISTS nothing_names)
      asm_function_end(tail ${name})
      string(APPEND stubs "${tail}")
    endforeach()
  endif()
  if(nothing_bodies)
    string(APPEND stubs "\n# The entries the shim answers itself: empty bodies that remove their\n# arguments, as the system's same-named entries do.${nothing_bodies}")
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
  string(APPEND stubs "# recorder. On ELF the exported name is an indirect function: every lookup\n")
  string(APPEND stubs "# of it runs its resolver, which counts the lookup and answers the body.\n\t.text\n")
  if(ABI STREQUAL "elf32")
    # The resolvers' common tail: fake_gl_count_lookup(slot %edx, body %eax)
    # called as C wants it, on a 16-byte aligned stack. It answers in %eax.
    asm_pc_thunk(thunk fake_gl_pc_thunk)
    string(APPEND stubs "${thunk}")
    string(APPEND stubs "\n\t.p2align 4\n\t.type fake_gl_resolve, @function\nfake_gl_resolve:\n")
    string(APPEND stubs "\tpushl %ebp\n\tmovl %esp, %ebp\n\tandl $-16, %esp\n\tsubl $8, %esp\n")
    string(APPEND stubs "\tpushl %eax\n\tpushl %edx\n\tcall fake_gl_count_lookup\n\tleave\n\tret\n")
    string(APPEND stubs "\t.size fake_gl_resolve, .-fake_gl_resolve\n")
  endif()
  set(table_names "")
  set(slot 0)
  foreach(name role IN ZIP_LISTS names roles)
    if(NOT (role STREQUAL "forward" OR role STREQUAL "override"))
      continue()
    endif()
    string(APPEND table_names "    \"${name}\",\n")
    if(NOT name STREQUAL "${OMIT}")
      if(ABI STREQUAL "elf64")
        set(body "fake_gl_body_${slot}")
        string(APPEND stubs "\n\t.p2align 4\n\t.type ${body}, @function\n${body}:\n\tmovl $${slot}, %eax\n\tjmp fake_gl_record_call\n\t.size ${body}, .-${body}\n")
        string(APPEND stubs "\t.globl ${name}\n\t.type ${name}, @gnu_indirect_function\n${name}:\n")
        string(APPEND stubs "\tmovl $${slot}, %edi\n\tleaq ${body}(%rip), %rsi\n\tjmp fake_gl_count_lookup\n\t.size ${name}, .-${name}\n")
      elseif(ABI STREQUAL "elf32")
        set(body "fake_gl_body_${slot}")
        asm_load_got(got fake_gl_pc_thunk)
        string(APPEND stubs "\n\t.p2align 4\n\t.type ${body}, @function\n${body}:\n\tmovl $${slot}, %eax\n\tjmp fake_gl_record_call\n\t.size ${body}, .-${body}\n")
        string(APPEND stubs "\t.globl ${name}\n\t.type ${name}, @gnu_indirect_function\n${name}:\n")
        string(APPEND stubs "${got}\tleal ${body}@GOTOFF(%ecx), %eax\n\tmovl $${slot}, %edx\n\tjmp fake_gl_resolve\n\t.size ${name}, .-${name}\n")
      else()
        asm_function_head(head ${name})
        asm_function_end(tail ${name})
        string(APPEND stubs "\n\t.p2align 4\n${head}${c_prefix}${name}:\n\tmovl $${slot}, %eax\n\tjmp ${c_prefix}fake_gl_record_call\n${tail}")
      endif()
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
