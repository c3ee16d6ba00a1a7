# The release kits: install rules and CPack (included at the end of the
# top-level CMakeLists.txt, when every target exists).
#
#   Linux (tar.gz)  nightwell-<version>-linux-x86_64/
#                     bin/      devhost, the launcher and the mod-maker tools
#                     plugins/  mapscript.so, hudkit.so, corekit.so, nightdrv.so
#                               (and its copy opengl32.dll), mapscript_legend.so
#                     lib/      the toolkit and keyboard-hook libraries they share
#                     sdk/      include/ the plug-ins' public headers, example/
#                               the example game server and client in C
#                     sample/   the bundled game folder;  docs/
#                   Every file finds its neighbours through an $ORIGIN RPATH,
#                   so the tree works wherever it is unpacked.
#   Windows (ZIP)   nightwell/ - the modification's folder below the engine's:
#                     bin/      nightwell.exe, nightdrv.dll, opengl32.dll (the
#                               launcher's folder, two levels below the engine)
#                     dlls/     mapscript.dll, hostlua.dll, corekit.dll
#                     tools/    mapscript-check.exe, strpack.exe, tonebake.exe
#                               and the hostlua.dll mapscript-check imports;
#                               once built, devhost.exe (and the mapscript.dll
#                               it loads), hudkit.dll, which runs inside it,
#                               fontbake.exe, imagebake.exe, the toolkit and
#                               key-hook DLLs they import and, in fonts/, the
#                               bundled fonts
#                     sdk/      include/ the public headers, lib/ import
#                               libraries (lib<name>.dll.a for MinGW,
#                               <name>.lib for the other usual linker) of
#                               corekit, mapscript and hudkit, example/
#                     sample/   the bundled game folder;  docs/
#
# `cmake --build <dir> --target nw_kit` builds just what the kit holds; cpack
# (scripts/package.sh) installs it stripped and packs it.

# ---- --version and version resources -----------------------------------------

set(nw_programs devhost mapscript-check strpack fontbake imagebake tonebake)
if(NOT WIN32)
  list(APPEND nw_programs nightwell) # the Qt launcher; the Win32 one has a main of its own
endif()
foreach(program IN LISTS nw_programs)
  if(TARGET ${program})
    target_link_libraries(${program} PRIVATE nw_version)
  endif()
endforeach()

nw_version_resource(corekit "Nightwell core services (memory and profiler)")
nw_version_resource(nightdrv "Nightwell OpenGL driver")
nw_version_resource(mapscript "Nightwell entity scripting")
nw_version_resource(nw_hostlua "Nightwell host Lua 5.1 library")
nw_version_resource(nightwell "Nightwell launcher")
nw_version_resource(mapscript-check "Nightwell map script checker")
nw_version_resource(strpack "Nightwell string package compiler")
nw_version_resource(tonebake "Nightwell UI sound maker")
# Those that come with the Windows UI and dev host, once they are built.
nw_version_resource(hudkit "Nightwell in-game UI")
nw_version_resource(nw_vgui "Nightwell widget toolkit")
nw_version_resource(nw_keyhook "Nightwell keyboard hook chain")
nw_version_resource(devhost "Nightwell dev host")
nw_version_resource(fontbake "Nightwell bitmap font maker")
nw_version_resource(imagebake "Nightwell UI picture maker")

# ---- install rules ---------------------------------------------------------------

add_custom_target(nw_kit)
# Installing needs only the kit's targets, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# nw_install(<destination> <targets>...) installs the targets that exist in
# this build into <destination> and adds them to nw_kit.
function(nw_install destination)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      # A DLL's import library is for linking against it, not for a game folder.
      install(TARGETS ${target} RUNTIME DESTINATION ${destination} LIBRARY DESTINATION ${destination}
              ARCHIVE DESTINATION import-libraries COMPONENT import_libraries EXCLUDE_FROM_ALL)
      add_dependencies(nw_kit ${target})
    endif()
  endforeach()
endfunction()

# nw_install_copy(<from> <to>) copies an installed file to a second place
# in the kit (paths below the kit's root). The copy is taken from the
# installed, stripped file: one taken from the build tree would keep its
# debugging information and the build's paths in it.
function(nw_install_copy from to)
  install(CODE "
    set(kit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(COPY_FILE \"\${kit}/${from}\" \"\${kit}/${to}\")
    message(STATUS \"Installing: \${kit}/${to}\")")
endfunction()

set(nw_docs ${PROJECT_SOURCE_DIR}/docs)
if(WIN32)
  set(nw_root nightwell)
  nw_install(${nw_root}/bin nightwell nightdrv)
  nw_install_copy(${nw_root}/bin/nightdrv.dll ${nw_root}/bin/opengl32.dll)
  nw_install(${nw_root}/dlls mapscript nw_hostlua corekit)
  nw_install(${nw_root}/tools mapscript-check strpack tonebake)
  nw_install_copy(${nw_root}/dlls/${NW_HOSTLUA_DLL_NAME}.dll ${nw_root}/tools/${NW_HOSTLUA_DLL_NAME}.dll)
  # The dev host and the asset tools, and the UI plug-in (which on Windows
  # runs inside the dev host, over the kit's toolkit stand-in): in tools/,
  # with every DLL they load or import beside them, as Windows looks for a
  # program's imports in its own folder, and the bundled fonts in fonts/
  # beside the toolkit DLL, where its font finder looks.
  nw_install(${nw_root}/tools devhost fontbake imagebake hudkit)
  if(TARGET devhost)
    nw_install_copy(${nw_root}/dlls/mapscript.dll ${nw_root}/tools/mapscript.dll)
  endif()
  if(TARGET hudkit OR TARGET devhost OR TARGET fontbake OR TARGET imagebake)
    nw_install(${nw_root}/tools nw_vgui nw_keyhook)
    if(NW_VGUI_BUNDLED_FONTS)
      install(FILES ${NW_VGUI_BUNDLED_FONTS} DESTINATION ${nw_root}/tools/fonts) # the fonts and their licence
    endif()
  endif()
  # The SDK: import libraries for the modification's own DLLs.
  if(TARGET nw_sdk_import_libraries)
    install(FILES ${NW_SDK_IMPORT_LIBRARIES} DESTINATION ${nw_root}/sdk/lib)
    add_dependencies(nw_kit nw_sdk_import_libraries)
  endif()
else()
  set(nw_root .)
  # Programs and plug-ins look for the shared libraries in lib/.
  foreach(target devhost mapscript-check strpack fontbake imagebake tonebake nightwell
                 mapscript mapscript_legend hudkit corekit nightdrv nw_vgui nw_keyhook)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
    endif()
  endforeach()
  nw_install(bin devhost mapscript-check strpack fontbake imagebake tonebake nightwell)
  nw_install(plugins mapscript mapscript_legend hudkit corekit nightdrv)
  if(TARGET nightdrv) # x86-64 only
    nw_install_copy(plugins/nightdrv.so plugins/opengl32.dll)
  endif()
  nw_install(lib nw_vgui nw_keyhook)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sample/ DESTINATION ${nw_root}/sample)
install(FILES ${NW_SDK_HEADERS} DESTINATION ${nw_root}/sdk/include)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sdk/example/ DESTINATION ${nw_root}/sdk/example)
install(DIRECTORY ${nw_docs}/ DESTINATION ${nw_root}/docs)

# ---- CPack ---------------------------------------------------------------------

set(CPACK_PACKAGE_NAME nightwell)
set(CPACK_PACKAGE_VENDOR "Brassmoor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${NW_PRODUCT_NAME}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME nightwell-${PROJECT_VERSION}-win32)
  # The archive's one folder is the modification's own, nightwell/.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME nightwell-${PROJECT_VERSION}-linux-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
