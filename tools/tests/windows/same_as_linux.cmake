# same_as_linux.cmake - the Windows bakers, run under Wine, must write the
# same files, byte for byte, as the Linux build's bakers given the same
# command in a folder of the same contents.
#
#   cmake -D WINE=<wine64> -D LINUX_BUILD=<Linux build folder>
#         -D FONTBAKE=<fontbake.exe> -D IMAGEBAKE=<imagebake.exe>
#         -D FONT=<a TrueType file> -D WORK=<scratch folder> -P same_as_linux.cmake
#
# The cases cover the font finder (the default faces: on Linux fontconfig's
# Arial, under Wine the bundled Liberation Sans), a font named by path, the
# bundled pictures, a PNG picture read in, and a PNG preview written.
cmake_minimum_required(VERSION 3.25)

foreach(tool fontbake imagebake)
  set(linux_${tool} ${LINUX_BUILD}/tools/${tool}/${tool})
  if(NOT EXISTS ${linux_${tool}})
    message(FATAL_ERROR "${linux_${tool}} is missing: build the Linux tools first (LINUX_BUILD, NW_LINUX_BUILD_DIR)")
  endif()
endforeach()
set(windows_fontbake ${FONTBAKE})
set(windows_imagebake ${IMAGEBAKE})

# <tool>|<arguments>; every case starts from input/ holding face.ttf and
# picture.png (40 x 30, colour and alpha ramps, drawn by ImageMagick).
set(cases
  "fontbake|--out out --name NormalFont"
  "fontbake|--out out --name TitleFont"
  "fontbake|--out out --name Digits --font input/face.ttf --size 20 --weight 300"
  "imagebake|--out out --preview out/preview.png"
  "imagebake|--out out --image checkbox=input/picture.png --preview out/preview.png")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/input)
file(COPY_FILE ${FONT} ${WORK}/input/face.ttf)
# A picture with an alpha ramp, so that reading it exercises libpng's
# colour and alpha paths.
find_program(CONVERT convert REQUIRED)
execute_process(COMMAND ${CONVERT} -size 40x30 gradient:red-blue ( -size 40x30 gradient:white-black ) -alpha off
                        -compose CopyOpacity -composite PNG32:input/picture.png
  WORKING_DIRECTORY ${WORK} OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed OR NOT EXISTS ${WORK}/input/picture.png)
  message(FATAL_ERROR "convert drew no input picture")
endif()

function(run_case number tool arguments)
  separate_arguments(argv UNIX_COMMAND "${arguments}")
  foreach(side linux windows)
    set(dir ${WORK}/case${number}/${side})
    file(MAKE_DIRECTORY ${dir})
    file(COPY ${WORK}/input DESTINATION ${dir})
    set(command ${${side}_${tool}} ${argv})
    if(side STREQUAL windows)
      list(PREPEND command ${WINE})
    endif()
    execute_process(COMMAND ${command} WORKING_DIRECTORY ${dir}
      OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${side} ${tool} ${arguments}: exit ${status}\n${output}")
    endif()
    file(GLOB_RECURSE written RELATIVE ${dir}/out ${dir}/out/*)
    list(SORT written)
    set(${side}_files ${written})
  endforeach()
  if(NOT linux_files)
    message(FATAL_ERROR "${tool} ${arguments}: the Linux build wrote nothing")
  endif()
  if(NOT linux_files STREQUAL windows_files)
    message(FATAL_ERROR "${tool} ${arguments}: different files\n  Linux: ${linux_files}\n  Windows: ${windows_files}")
  endif()
  foreach(file IN LISTS linux_files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      ${WORK}/case${number}/linux/out/${file} ${WORK}/case${number}/windows/out/${file} RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "${tool} ${arguments}: ${file} differs from the Linux build's")
    endif()
  endforeach()
  list(LENGTH linux_files count)
  message(STATUS "${tool} ${arguments}: ${count} files identical")
endfunction()

set(number 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 tool)
  list(GET parts 1 arguments)
  math(EXPR number "${number} + 1")
  run_case(${number} ${tool} "${arguments}")
endforeach()
