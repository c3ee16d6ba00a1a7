# include_layers_cases.cmake - the layer check on small trees, one per case:
# what it must refuse and what it must let pass.
#
#   cmake -D WORK=<an empty folder to build the trees in> -P include_layers_cases.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/include_layers.cmake)

if(NOT WORK)
  message(FATAL_ERROR "usage: cmake -D WORK=<folder> -P include_layers_cases.cmake")
endif()

# source | the line it holds | a library file that exists beside it ("-":
# none) | a piece of the fault it must give (empty: it passes).
set(cases
  "panels/a.cpp|#include \"panels/b.h\"|panels/b.h|"
  "menus/a.cpp|#include \"panels/window.h\"|panels/window.h|"
  "interface/startup.cpp|#include \"viewport/viewport.h\"|viewport/viewport.h|"
  "resources/a.cpp|#include \"interface/host_calls.h\"|interface/host_calls.h|"
  "display/a.cpp|#include \"hudkit.h\"|include/hudkit.h|"
  "panels/a.cpp|#include \"vgui/panel.h\"|-|"
  "panels/a.cpp|#include \"../../beside.h\"|../beside.h|"
  "panels/a.cpp|// #include \"viewport/viewport.h\"|viewport/viewport.h|"
  "tests/a.cpp|#include \"viewport/viewport.h\"|viewport/viewport.h|"
  "panels/a.cpp|#include \"viewport/viewport.h\"|viewport/viewport.h|viewport (layer 6) is above panels (layer 4)"
  "display/a.cpp|#include \"panels/panel.h\"|panels/panel.h|panels (layer 4) is above display (layer 3)"
  "resources/a.cpp|#include \"interface/operations.h\"|interface/operations.h|interface (layer 7) is above resources (layer 2)"
  "interface/host_calls.h|#include \"resources/theme.h\"|resources/theme.h|resources (layer 2) is above host (layer 1)"
  "interface/startup.h|#include \"operations.h\"|interface/operations.h|interface (layer 7) is above host (layer 1)"
  "hud/a.cpp|#include \"menus/keypad_menu.h\"|menus/keypad_menu.h|menus and hud share layer 5"
  "panels/a.cpp|#include \"../viewport/viewport.h\"|viewport/viewport.h|is above panels"
  "panels/a.cpp|#include \"viewport/missing.h\"|-|is above panels"
  "panels/a.cpp|#include <viewport/viewport.h>|viewport/viewport.h|is above panels"
  "panels/a.cpp|  #  include \"viewport/viewport.h\"|viewport/viewport.h|is above panels"
  "panels/a.cpp|#include \"tests/fake_host.h\"|tests/fake_host.h|tests/ has no layer"
  "extra/a.cpp|#include \"panels/panel.h\"|panels/panel.h|extra/ has no layer")

set(failures "")
set(n 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 source)
  list(GET fields 1 line)
  list(GET fields 2 existing)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 3)
    list(GET fields 3 expected)
  endif()
  math(EXPR n "${n} + 1")
  set(root "${WORK}/case${n}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/${source}" "${line}\n")
  if(NOT existing STREQUAL "-")
    file(WRITE "${root}/${existing}" "")
  endif()
  hudkit_layer_faults("${root}" faults)
  list(JOIN faults " / " got)
  if(expected STREQUAL "" AND NOT got STREQUAL "")
    list(APPEND failures "${source} with '${line}': refused (${got}), should pass")
  elseif(NOT expected STREQUAL "")
    string(FIND "${got}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "${source} with '${line}': gave '${got}', should give '${expected}'")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "the layer check decided wrongly:\n  ${text}")
endif()
