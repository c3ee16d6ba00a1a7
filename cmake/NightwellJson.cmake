# NightwellJson.cmake - the JSON library of the script debugger's protocol.
#
# nlohmann-json is a header-only distribution package. Native builds take it
# from the system's include folder; the cross builds (MinGW, i686) must not
# put the whole system include folder on their path, where the host's C
# library headers would shadow their own, so they see a folder of the build
# that holds only the library's headers.
find_path(NW_JSON_INCLUDE nlohmann/json.hpp
  PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT NW_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: run scripts/setup.sh (nlohmann-json3-dev)")
endif()

set(nw_json_dir ${CMAKE_BINARY_DIR}/nw_json_include)
file(MAKE_DIRECTORY ${nw_json_dir})
file(CREATE_LINK ${NW_JSON_INCLUDE}/nlohmann ${nw_json_dir}/nlohmann SYMBOLIC)

add_library(nw_json INTERFACE)
target_include_directories(nw_json SYSTEM INTERFACE ${nw_json_dir})
# The debugger reports errors as values across the plug-in's C boundary; the
# library's exceptions are caught where it parses, never let through.
