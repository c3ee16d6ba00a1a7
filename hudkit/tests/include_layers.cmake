# include_layers.cmake - the UI library's layers, and the check that its
# includes only run from a higher layer to a lower one.
#
#   cmake -D ROOT=<the hudkit folder> -P include_layers.cmake
#
# fails, naming every file and include that runs the wrong way, and every
# source folder that has no layer. Included without ROOT it only defines
# hudkit_layer_faults (include_layers_cases.cmake tests the rule with it).
#
# The layers, lowest first. A file may include its own group and any lower
# rank; groups of one rank (the HUD and the menus) stay apart.
#   0 include    the boundary records the host shares
#   1 host       the interface headers that describe the host: its calls,
#                its clock, its screen, and the link the viewport fills in
#   2 resources  strings, themes, fonts, images, read through the host
#   3 display    the design grid and the theme in use
#   4 panels     the base panel and the controls, windows, message boxes
#   5 hud, menus the HUD's panels; the menus
#   6 viewport   the one top-level panel, which makes all of the above
#   7 interface  the operations, the key hook and filter, start-up
# The host headers share a folder with the top layer, so they are named
# one by one; every other file takes its folder's layer. Tests are not
# checked: they may reach any layer.
cmake_minimum_required(VERSION 3.25)

set(HUDKIT_LAYER_FILES
  interface/host_calls.h=1:host
  interface/frame_globals.h=1:host
  interface/startup.h=1:host
  interface/viewport_link.h=1:host)
set(HUDKIT_LAYER_FOLDERS
  include=0 resources=2 display=3 panels=4 hud=5 menus=5 viewport=6 interface=7)
set(HUDKIT_UNCHECKED_FOLDERS tests)

# The rank and group of a path relative to the library's folder; a rank of
# -1 when its folder has no layer.
function(hudkit_layer_of path out_rank out_group)
  foreach(entry IN LISTS HUDKIT_LAYER_FILES)
    if(entry MATCHES "^([^=]+)=([0-9]+):(.+)$" AND path STREQUAL CMAKE_MATCH_1)
      set(${out_rank} ${CMAKE_MATCH_2} PARENT_SCOPE)
      set(${out_group} ${CMAKE_MATCH_3} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX REPLACE "/.*" "" folder "${path}")
  foreach(entry IN LISTS HUDKIT_LAYER_FOLDERS)
    if(entry MATCHES "^([^=]+)=([0-9]+)$" AND folder STREQUAL CMAKE_MATCH_1)
      set(${out_rank} ${CMAKE_MATCH_2} PARENT_SCOPE)
      set(${out_group} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_rank} -1 PARENT_SCOPE)
  set(${out_group} "" PARENT_SCOPE)
endfunction()

# The library file an include names, relative to `root`, as the compiler
# finds it (the including file's folder, then the library's folder, then its
# include/ folder); empty for a file outside the library (the toolkit, the
# system). A missing file under a layer's folder still counts as that
# layer's: the build would fail on it, the check should not pass it.
function(hudkit_include_target root from_dir name out)
  set(${out} "" PARENT_SCOPE)
  if(EXISTS "${root}/${from_dir}/${name}")
    cmake_path(SET target NORMALIZE "${from_dir}/${name}")
    if(NOT target MATCHES "^\\.\\./")
      set(${out} "${target}" PARENT_SCOPE)
    endif()
    return()
  endif()
  cmake_path(SET target NORMALIZE "${name}")
  hudkit_layer_of("${target}" rank group)
  if(target MATCHES "^\\.\\./")
    return()
  elseif(EXISTS "${root}/${target}" OR (target MATCHES "/" AND NOT rank EQUAL -1))
    set(${out} "${target}" PARENT_SCOPE)
  elseif(EXISTS "${root}/include/${name}")
    set(${out} "include/${target}" PARENT_SCOPE)
  endif()
endfunction()

# Sets `out` to one line per fault under `root`: an include that runs up or
# across, or a source file in a folder without a layer.
function(hudkit_layer_faults root out)
  set(faults "")
  file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/*.h" "${root}/*.hpp" "${root}/*.c" "${root}/*.cpp")
  list(SORT sources)
  foreach(source IN LISTS sources)
    string(REGEX REPLACE "/.*" "" folder "${source}")
    if(folder IN_LIST HUDKIT_UNCHECKED_FOLDERS)
      continue()
    endif()
    hudkit_layer_of("${source}" rank group)
    if(rank EQUAL -1)
      list(APPEND faults "${source}: ${folder}/ has no layer (give it one in the table)")
      continue()
    endif()
    get_filename_component(from_dir "${source}" DIRECTORY)
    file(STRINGS "${root}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(name "${CMAKE_MATCH_1}")
      hudkit_include_target("${root}" "${from_dir}" "${name}" target)
      if(target STREQUAL "")
        continue()
      endif()
      hudkit_layer_of("${target}" target_rank target_group)
      if(target_group STREQUAL group OR (target_rank LESS rank AND NOT target_rank EQUAL -1))
        continue()
      endif()
      if(target_rank EQUAL -1)
        string(REGEX REPLACE "/.*" "" target_folder "${target}")
        set(why "${target_folder}/ has no layer")
      elseif(target_rank EQUAL rank)
        set(why "${target_group} and ${group} share layer ${rank} and stay apart")
      else()
        set(why "${target_group} (layer ${target_rank}) is above ${group} (layer ${rank})")
      endif()
      list(APPEND faults "${source} includes \"${name}\": ${why}")
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

if(DEFINED ROOT)
  if(NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "include_layers: no folder ${ROOT}")
  endif()
  hudkit_layer_faults("${ROOT}" faults)
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "includes must run from a higher layer to a lower one (layers: ${CMAKE_CURRENT_LIST_FILE}):\n  ${text}")
  endif()
endif()
