# The kit's version: one number, the one in the top-level project() call.
#
#   nw_version            an interface target whose users include
#                         <nw_version.h>: NW_VERSION and nw_version_requested()
#   nw_version_resource(<target> <description>)
#                         gives a Windows program or DLL a version resource
#                         (file and product version, product name, the
#                         description), so the file's properties show it; a
#                         no-op elsewhere.
if(WIN32)
  enable_language(RC)
endif()
set(NW_PRODUCT_NAME "Nightwell runtime kit")
set(NW_VERSION ${PROJECT_VERSION})

set(nw_version_dir ${CMAKE_BINARY_DIR}/generated/version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version/nw_version.h.in ${nw_version_dir}/nw_version.h @ONLY)
add_library(nw_version INTERFACE)
target_include_directories(nw_version INTERFACE ${nw_version_dir})

set(NW_VERSION_RC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version/version.rc.in)
function(nw_version_resource target description)
  if(NOT WIN32 OR NOT TARGET ${target})
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(NW_RC_FILETYPE "0x1L")  # VFT_APP
    set(NW_RC_SUFFIX ".exe")
  else()
    set(NW_RC_FILETYPE "0x2L")  # VFT_DLL
    set(NW_RC_SUFFIX ".dll")
  endif()
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  set(NW_RC_ORIGINAL_NAME "${output_name}${NW_RC_SUFFIX}")
  set(NW_RC_DESCRIPTION "${description}")
  set(NW_RC_INTERNAL_NAME "${output_name}")
  set(rc ${nw_version_dir}/${target}_version.rc)
  configure_file(${NW_VERSION_RC_TEMPLATE} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
