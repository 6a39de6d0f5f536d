# Compiler settings shared by every target of the project.

# Warnings for a project target; errors when VELLUMBRIX_WERROR is on (CI).
function(vellumbrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
  if(VELLUMBRIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The solver's arithmetic must round once per IEEE double operation: no fused
# multiply-add, no x87 extended precision.
function(vellumbrix_strict_fp target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
    target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
  endif()
endfunction()

# Whether the build optimises: the last -O of CMAKE_CXX_FLAGS and the build
# type's flags (Debian's package build puts its -O2 in CMAKE_CXX_FLAGS, with
# the build type None) is not -O0.
set(vellumbrix_build_optimises OFF)
string(TOUPPER "${CMAKE_BUILD_TYPE}" vellumbrix_build_type)
string(REGEX MATCHALL "(^| )-O[^ ]*" vellumbrix_o_flags
       "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${vellumbrix_build_type}}")
if(vellumbrix_o_flags)
  list(GET vellumbrix_o_flags -1 vellumbrix_o_flag)
  string(STRIP "${vellumbrix_o_flag}" vellumbrix_o_flag)
  if(NOT vellumbrix_o_flag STREQUAL "-O0")
    set(vellumbrix_build_optimises ON)
  endif()
endif()

# A program of the tests (a test executable, or a helper the tests run): its
# own sources at -Og where the build optimises. The tests' code is mostly
# GoogleTest's macros and templates, which -O2 spends most of a test
# program's build time on and which run only once; the libraries under test
# keep the build's flags, so that what is tested is what ships. The option
# comes after the build type's -O2 on the command line, and the last -O
# wins; -g stays as the build has it.
function(vellumbrix_test_program target)
  if(vellumbrix_build_optimises)
    target_compile_options(${target} PRIVATE -Og)
  endif()
endfunction()

# The headers every test source would parse again: GoogleTest's and the
# standard library's that the tests use most, and for the tests of the Qt
# view Qt's widgets and QTest as well.
set(vellumbrix_test_headers
  <gtest/gtest.h> <algorithm> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view> <utility>
  <vector>)
set(vellumbrix_test_qt_headers
  <QAbstractItemView> <QApplication> <QCheckBox> <QClipboard> <QComboBox> <QDialog> <QImage>
  <QLabel> <QLineEdit> <QMenu> <QMessageBox> <QPushButton> <QTest> <QTimer>)

# A test executable's sources compiled with those headers precompiled: one
# precompiled header for all the test executables without Qt, made by the
# first of them and used by the others (REUSE_FROM: their flags are the same,
# and GCC refuses a precompiled header made with other flags: -Winvalid-pch,
# an error with VELLUMBRIX_WERROR). With QT, Qt's headers too, one for the
# Qt tests of each folder: Qt's test module defines the folder's paths
# (QT_TESTCASE_BUILDDIR), which its header reads.
function(vellumbrix_test_pch target)
  cmake_parse_arguments(ARG "QT" "" "" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vellumbrix_test_pch(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_QT)
    get_property(owner DIRECTORY PROPERTY VELLUMBRIX_TEST_QT_PCH)
  else()
    get_property(owner GLOBAL PROPERTY VELLUMBRIX_TEST_PCH)
  endif()
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  elseif(ARG_QT)
    target_precompile_headers(${target} PRIVATE ${vellumbrix_test_headers}
                              ${vellumbrix_test_qt_headers})
    set_property(DIRECTORY PROPERTY VELLUMBRIX_TEST_QT_PCH ${target})
  else()
    target_precompile_headers(${target} PRIVATE ${vellumbrix_test_headers})
    set_property(GLOBAL PROPERTY VELLUMBRIX_TEST_PCH ${target})
  endif()
endfunction()

# A program library's sources compiled with the given headers precompiled.
# REUSE: the precompiled header of another target, where its flags are this
# target's (the build does not optimise for size, or neither does); else
# one of its own. The lint gives clang-tidy the compile commands without
# them: a GCC precompiled header is nothing clang can read, and each source
# includes what it uses.
#
#   vellumbrix_program_pch(<target> <headers...>)
#   vellumbrix_program_pch(<target> REUSE <target with the same headers>)
function(vellumbrix_program_pch target)
  cmake_parse_arguments(ARG "" "REUSE" "" ${ARGN})
  if(ARG_REUSE)
    get_target_property(headers ${ARG_REUSE} VELLUMBRIX_PCH_HEADERS)
    get_target_property(own_options ${target} COMPILE_OPTIONS)
    get_target_property(other_options ${ARG_REUSE} COMPILE_OPTIONS)
    if("${own_options}" STREQUAL "${other_options}")
      target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE})
    else()
      target_precompile_headers(${target} PRIVATE ${headers})
    endif()
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
    set_target_properties(${target} PROPERTIES VELLUMBRIX_PCH_HEADERS "${ARG_UNPARSED_ARGUMENTS}")
  endif()
endfunction()

# A test executable <label>_tests for one layer, built from the given sources
# and linked to the given libraries, its cases registered with CTest under
# <label>, or under LABELS instead when given. MAIN names the target that
# gives main() (default: GoogleTest's own). EXCLUDE leaves the cases that
# match a gtest filter pattern out of this registration (the caller
# registers them itself, with properties of their own). QT: the tests use Qt
# (their precompiled header has Qt's headers).
#
#   vellumbrix_layer_tests(<label> SOURCES <files...> LIBS <libs...>
#                          [MAIN <target>] [LABELS <label>] [ENVIRONMENT <VAR=value...>]
#                          [EXCLUDE <pattern>] [QT])
function(vellumbrix_layer_tests label)
  cmake_parse_arguments(ARG "QT" "MAIN;EXCLUDE" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vellumbrix_layer_tests(${label}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "vellumbrix_layer_tests(${label}): no SOURCES")
  endif()
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  set(exe ${label}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest ${ARG_MAIN})
  vellumbrix_warnings(${exe})
  vellumbrix_test_program(${exe})
  if(ARG_QT)
    vellumbrix_test_pch(${exe} QT)
  else()
    vellumbrix_test_pch(${exe})
  endif()
  # One label: a list does not survive gtest_discover_tests' PROPERTIES.
  set(labels ${label})
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  set(filter)
  if(ARG_EXCLUDE)
    set(filter TEST_FILTER "-${ARG_EXCLUDE}")
  endif()
  gtest_discover_tests(${exe} ${filter}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "${ARG_ENVIRONMENT}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Code that runs once, at start or at a save (reading the settings, the
# resources, the names a reader gets), built for size where the build
# optimises: it stays in the process's memory for as long as the window is
# open, and its speed is never felt. Given sources only, or the whole target.
#
#   vellumbrix_size_optimised(<target> [SOURCES <files...>])
function(vellumbrix_size_optimised target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  if(NOT vellumbrix_build_optimises)
    return()
  endif()
  if(ARG_SOURCES)
    set_property(SOURCE ${ARG_SOURCES} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Os)
  else()
    target_compile_options(${target} PRIVATE -Os)
  endif()
endfunction()
