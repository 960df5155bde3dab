# What makes a cold build slow on a small machine, and what is done about it.
#
# Linking: every test and benchmark program links the engine and game libraries; with the
# sanitizers and full debug information GNU ld spends most of a build's second half there.
# LLVM's lld (Debian package lld) links the same objects several times faster, so it is used
# whenever the compiler accepts it. PATHSTRIKE_LINKER=default keeps the system linker.
#
# Debug information: a sanitizer build needs file and line numbers in its reports and
# backtraces, not the types and locals of full -g, which are most of each object's size and of
# what the linker copies. -g1 keeps line tables and function names.
include(CheckLinkerFlag)

set(PATHSTRIKE_LINKER "lld" CACHE STRING "Linker to ask the compiler for (lld, or default)")
set_property(CACHE PATHSTRIKE_LINKER PROPERTY STRINGS lld default)

if(PATHSTRIKE_LINKER STREQUAL "lld")
  check_linker_flag(CXX "-fuse-ld=lld" PATHSTRIKE_HAS_LLD)
  if(PATHSTRIKE_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "lld not found: linking with the system linker (install the Debian package lld)")
  endif()
endif()

option(PATHSTRIKE_LIGHT_DEBUG_INFO "Sanitizer builds carry line tables only (-g1), not full debug information" ON)
if(PATHSTRIKE_SANITIZE AND PATHSTRIKE_LIGHT_DEBUG_INFO)
  # Replaces the -g that CMake's Debug configuration adds, so the two do not stack.
  foreach(flags CMAKE_C_FLAGS_DEBUG CMAKE_CXX_FLAGS_DEBUG)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" ${flags} "${${flags}}")
  endforeach()
endif()

# Position-independent executables: the sanitizers' static data (a source location behind every
# check) then needs a run-time relocation per pointer, a third of each test program's size and
# of the linker's work. Sanitizer builds link plain executables; the objects are unchanged.
if(PATHSTRIKE_SANITIZE)
  add_link_options(-no-pie)
endif()

# Compiling: at -O0 with the sanitizers most of a source file's time goes to the headers it
# includes and to the inline and template code they bring, made again in every object (json,
# spdlog, GoogleTest, the standard library). A unity build compiles each target's sources in
# batches, one compiler run per batch, so that work is done once a batch: about half the
# compile time of the same sources one by one. Two sources of one batch share one translation
# unit, so a private name (in an unnamed namespace) may be defined in only one of them; a source
# that must keep a clashing one is named after APART in its folder's add_module_library or
# add_module_test. PATHSTRIKE_UNITY=OFF compiles every source on its own (the way to find out
# whether a source includes what it uses). Batches of 32 rather than 16 halve the batches of the
# game library and put each engine module and test folder in one batch (none has more than 32
# sources), for less compile time in all; the largest batch needs about 0.8 GB.
option(PATHSTRIKE_UNITY "Compile each target's sources in batches (a unity build)" ON)
set(PATHSTRIKE_UNITY_BATCH 32 CACHE STRING "Sources per unity batch")
if(PATHSTRIKE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${PATHSTRIKE_UNITY_BATCH})
endif()
