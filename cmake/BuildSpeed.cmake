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
