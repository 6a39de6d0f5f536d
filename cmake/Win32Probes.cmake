# The Windows programs of the tests that run under Wine: the mingw-w64 cross
# compiler and Wine, looked up once for the whole build, and one function for
# the small single-file Win32 programs the tests build with it.
#
# Sets VELLUMBRIX_MINGW_CXX (the POSIX threads flavour, which the Windows
# build's toolchain file names too) and VELLUMBRIX_WINE, and
# VELLUMBRIX_WIN32_PROBES to ON when both were found. With
# VELLUMBRIX_WINDOWS_TESTS off nothing is looked up, and the probes and the
# tests that run them are left out.
set(VELLUMBRIX_WIN32_PROBES OFF)
if(VELLUMBRIX_WINDOWS_TESTS AND VELLUMBRIX_BUILD_TESTS AND NOT WIN32)
  find_program(VELLUMBRIX_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix)
  find_program(VELLUMBRIX_WINE NAMES wine)
  if(VELLUMBRIX_MINGW_CXX AND VELLUMBRIX_WINE)
    set(VELLUMBRIX_WIN32_PROBES ON)
  else()
    message(STATUS "No mingw-w64 (posix) or no Wine: the tests that run Windows programs are left out")
  endif()
endif()

# A Win32 program of one source file, <name>.exe in the current binary
# folder, built statically so that it runs in any Wine prefix; its path is
# put in <out_var>. ALL builds it with every build (a program that people
# or scripts run); without it, it is built as a dependency of the targets
# that need it (add_dependencies on <name>).
#
#   vellumbrix_win32_probe(<name> <source> <out_var> [ALL])
function(vellumbrix_win32_probe name source out_var)
  cmake_parse_arguments(ARG "ALL" "" "" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vellumbrix_win32_probe(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT VELLUMBRIX_WIN32_PROBES)
    message(FATAL_ERROR "vellumbrix_win32_probe(${name}): no cross compiler (test VELLUMBRIX_WIN32_PROBES first)")
  endif()
  if(NOT IS_ABSOLUTE "${source}")
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endif()
  set(exe ${CMAKE_CURRENT_BINARY_DIR}/${name}.exe)
  add_custom_command(OUTPUT ${exe}
    COMMAND ${VELLUMBRIX_MINGW_CXX} -O1 -static -o ${exe} ${source}
    DEPENDS ${source}
    COMMENT "Building the Win32 program ${name}.exe")
  set(all)
  if(ARG_ALL)
    set(all ALL)
  endif()
  add_custom_target(${name} ${all} DEPENDS ${exe})
  set(${out_var} ${exe} PARENT_SCOPE)
endfunction()
