# nw_add_present_subdirs() adds every child folder that has a CMakeLists.txt,
# so that helpers, benchmarks and fuzz targets of different subsystems join
# the build without touching a shared list. Children named in the caller's
# NW_SKIP_SUBDIRS are left out.
function(nw_add_present_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(child IN_LIST NW_SKIP_SUBDIRS)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
