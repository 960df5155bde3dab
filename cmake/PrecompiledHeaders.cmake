# Precompiled headers (clang): the standard library, json and GoogleTest are parsed and their
# templates instantiated once, not once per unity batch. With -fpch-codegen the inline functions
# of those headers are also compiled once, into an object of their own that the programs link,
# instead of again into every object that uses them (at -O0 with the sanitizers, the code
# generation of those copies is half of a test source's compile time).
#
# Two headers: one for the libraries, one for the tests (the library one and GoogleTest). Each
# is built by a small owner library (pch_library, pch_test), the object by its companion
# (pch_library_code, pch_test_code); every library or test reuses the owner's header and links
# the companion. A header is only usable by a compile with
# the same options and every macro it was built with, so the owners carry no definitions of
# their own; a target compiled otherwise (optimised, or instrumented for fuzzing) is left out.
# gcc builds (the release preset) do not use precompiled headers. PATHSTRIKE_PCH=OFF turns them
# off, the way to find out whether a source includes what it uses.
option(PATHSTRIKE_PCH "Precompile the standard library, json and GoogleTest headers (clang)" ON)

set(PATHSTRIKE_PCH_ENABLED OFF)
if(PATHSTRIKE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(PATHSTRIKE_PCH_ENABLED ON)
  if(CCACHE_PROGRAM)
    # ccache caches a compile that uses a precompiled header only when told that the header's
    # macros and time stamps may be taken as they are (clang stamps none: -fno-pch-timestamp).
    set(launcher ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()

set(_pch_library_headers
  <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp>)
set(_pch_test_headers ${_pch_library_headers} <gtest/gtest.h> <gmock/gmock.h>)

# _pch_owner(<name> <headers list> <link dependencies...>)
function(_pch_owner name headers)
  set(dir ${CMAKE_BINARY_DIR}/pch)
  file(MAKE_DIRECTORY ${dir})
  file(CONFIGURE OUTPUT ${dir}/${name}.cpp CONTENT "// The owner of a precompiled header.\n")
  add_library(${name} STATIC ${dir}/${name}.cpp)
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_precompile_headers(${name} PRIVATE ${headers})
  target_compile_options(${name} PRIVATE -fpch-codegen -Xclang=-fno-pch-timestamp)
  # The header's inline functions, compiled from the header itself with the options of the build.
  set(pch ${CMAKE_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch)
  set(code ${dir}/${name}_code.o)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  add_custom_command(OUTPUT ${code}
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION}
            "$<TARGET_PROPERTY:${name},COMPILE_OPTIONS>"
            -Wno-unused-command-line-argument -c ${pch} -o ${code}
    DEPENDS ${pch}
    COMMENT "Compiling the inline functions of ${name}'s precompiled header"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_library(${name}_code STATIC ${code})
  set_target_properties(${name}_code PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${name}_code INTERFACE ${ARGN})
  add_dependencies(${name}_code ${name})
endfunction()

if(PATHSTRIKE_PCH_ENABLED)
  # The object holds every inline function of the headers, used or not, and a few that no
  # program uses call into the standard library's internals, which it does not export: the
  # linker drops the unused ones (each is a section of its own) before it looks for what they call.
  add_link_options(-Wl,--gc-sections)
  _pch_owner(pch_library "${_pch_library_headers}" dep::json)
  _pch_owner(pch_test "${_pch_test_headers}" dep::json GTest::gtest GTest::gmock)
endif()

# pathstrike_precompiled_headers(<target> <library|test>)
function(pathstrike_precompiled_headers target kind)
  if(NOT PATHSTRIKE_PCH_ENABLED)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM pch_${kind})
  target_link_libraries(${target} PRIVATE pch_${kind}_code)
endfunction()

# pathstrike_no_precompiled_headers(<target>): a target compiled with options of its own.
function(pathstrike_no_precompiled_headers target)
  if(PATHSTRIKE_PCH_ENABLED)
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
