# The libraries the Windows toolkit stand-in links (FreeType, libpng, zlib,
# pixman, libdeflate), as static MinGW libraries of this build's width.
#
# zlib is the distribution's MinGW package (libz-mingw-w64-dev). The others
# are compiled here, at configure time, from the source packages
# scripts/setup.sh unpacks into build/third_party/<name>, and installed into
# build/third_party/<name>-<arch>, which the next configure of any build
# folder of that width reuses. A prefix is rebuilt only when its recipe (this
# file or the small lists in cmake/third_party/) changed since it was made.
#
# Only what the toolkit calls is built: no tests, programs or documents, and
# FreeType without its optional libraries (the toolkit loads plain TrueType
# files). The results are the imported targets the toolkit's CMake lists use
# on Linux: Freetype::Freetype, PNG::PNG, ZLIB::ZLIB, PkgConfig::PIXMAN and
# PkgConfig::LIBDEFLATE.

set(NW_THIRD_PARTY_DIR ${PROJECT_SOURCE_DIR}/build/third_party CACHE PATH
    "Unpacked source packages (scripts/setup.sh) and the MinGW builds made from them")
if(NW_WINDOWS_32)
  set(nw_tp_arch i686)
else()
  set(nw_tp_arch x86_64)
endif()
set(nw_tp_toolchain ${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-${nw_tp_arch}.cmake)
set(nw_tp_zlib_root /usr/${NW_MINGW_TRIPLET})
# Never more jobs than the builds beside this one leave free.
cmake_host_system_information(RESULT nw_tp_cores QUERY NUMBER_OF_LOGICAL_CORES)
if(nw_tp_cores GREATER 4)
  set(nw_tp_cores 4)
endif()

file(MD5 ${CMAKE_CURRENT_LIST_FILE} nw_tp_recipe)

# nw_third_party(<name> <CMake source dir> [<cache arguments>...]) builds and
# installs one library unless its prefix holds a build of the same recipe.
# Sets nw_<name>_prefix.
function(nw_third_party name source_dir)
  set(prefix ${NW_THIRD_PARTY_DIR}/${name}-${nw_tp_arch})
  set(nw_${name}_prefix ${prefix} PARENT_SCOPE)
  set(stamp ${prefix}/.nw-recipe)
  set(recipe ${nw_tp_recipe})
  if(EXISTS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/third_party/${name}/CMakeLists.txt)
    file(MD5 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/third_party/${name}/CMakeLists.txt list_recipe)
    string(APPEND recipe " ${list_recipe}")
  endif()
  # Build folders of one width share the prefix: one configure builds it
  # while another waits, then finds it made.
  file(LOCK ${prefix}.lock GUARD FUNCTION TIMEOUT 1800)
  if(EXISTS ${stamp})
    file(READ ${stamp} built_recipe)
    if(built_recipe STREQUAL recipe)
      return()
    endif()
  endif()
  if(NOT EXISTS ${NW_THIRD_PARTY_DIR}/${name}/.unpacked)
    message(FATAL_ERROR "The ${name} sources are missing from ${NW_THIRD_PARTY_DIR}/${name}: run scripts/setup.sh")
  endif()
  message(STATUS "Building ${name} for ${NW_MINGW_TRIPLET} into ${prefix}")
  set(work ${CMAKE_BINARY_DIR}/third_party/${name})
  file(REMOVE_RECURSE ${work} ${prefix})
  file(MAKE_DIRECTORY ${work})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${source_dir} -B ${work} -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${nw_tp_toolchain} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=${prefix} -DBUILD_SHARED_LIBS=OFF
            -DCMAKE_POSITION_INDEPENDENT_CODE=ON ${ARGN}
    OUTPUT_FILE ${work}.log ERROR_FILE ${work}.log
    RESULT_VARIABLE result)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${work} -j ${nw_tp_cores} --target install
      OUTPUT_FILE ${work}.build.log ERROR_FILE ${work}.build.log
      RESULT_VARIABLE result)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Building ${name} for ${NW_MINGW_TRIPLET} failed: see ${work}.log and ${work}.build.log")
  endif()
  file(WRITE ${stamp} "${recipe}")
  file(REMOVE_RECURSE ${work})
endfunction()

# nw_third_party_target(<target> <library file> <include dirs>...)
function(nw_third_party_target target library)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${library}
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

# zlib: the static library of the MinGW package, never its import library
# (a game folder holds no zlib1.dll).
if(NOT EXISTS ${nw_tp_zlib_root}/lib/libz.a)
  message(FATAL_ERROR "zlib for ${NW_MINGW_TRIPLET} is missing (package libz-mingw-w64-dev): run scripts/setup.sh")
endif()
nw_third_party_target(ZLIB::ZLIB ${nw_tp_zlib_root}/lib/libz.a ${nw_tp_zlib_root}/include)

nw_third_party(freetype ${NW_THIRD_PARTY_DIR}/freetype
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
nw_third_party_target(Freetype::Freetype ${nw_freetype_prefix}/lib/libfreetype.a
  ${nw_freetype_prefix}/include/freetype2)

# libpng finds zlib through these two settings, nothing else.
nw_third_party(libpng ${NW_THIRD_PARTY_DIR}/libpng
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
  -DZLIB_LIBRARY=${nw_tp_zlib_root}/lib/libz.a -DZLIB_INCLUDE_DIR=${nw_tp_zlib_root}/include)
nw_third_party_target(PNG::PNG ${nw_libpng_prefix}/lib/libpng16.a ${nw_libpng_prefix}/include)
set_property(TARGET PNG::PNG PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

nw_third_party(pixman ${CMAKE_CURRENT_LIST_DIR}/third_party/pixman
  -DNW_PIXMAN_SOURCE_DIR=${NW_THIRD_PARTY_DIR}/pixman)
nw_third_party_target(PkgConfig::PIXMAN ${nw_pixman_prefix}/lib/libpixman-1.a
  ${nw_pixman_prefix}/include/pixman-1)

nw_third_party(libdeflate ${CMAKE_CURRENT_LIST_DIR}/third_party/libdeflate
  -DNW_LIBDEFLATE_SOURCE_DIR=${NW_THIRD_PARTY_DIR}/libdeflate)
nw_third_party_target(PkgConfig::LIBDEFLATE ${nw_libdeflate_prefix}/lib/libdeflate.a
  ${nw_libdeflate_prefix}/include)
