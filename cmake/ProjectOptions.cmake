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

# A test executable <label>_tests for one layer, built from the given sources
# and linked to the given libraries, its cases registered with CTest under
# <label>, or under LABELS instead when given. MAIN names the target that
# gives main() (default: GoogleTest's own). EXCLUDE leaves the cases that
# match a gtest filter pattern out of this registration (the caller
# registers them itself, with properties of their own).
#
#   vellumbrix_layer_tests(<label> SOURCES <files...> LIBS <libs...>
#                          [MAIN <target>] [LABELS <label>] [ENVIRONMENT <VAR=value...>]
#                          [EXCLUDE <pattern>])
function(vellumbrix_layer_tests label)
  cmake_parse_arguments(ARG "" "MAIN;EXCLUDE" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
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
  set(flag "$<$<NOT:$<CONFIG:Debug>>:-Os>")
  if(ARG_SOURCES)
    set_property(SOURCE ${ARG_SOURCES} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS "${flag}")
  else()
    target_compile_options(${target} PRIVATE "${flag}")
  endif()
endfunction()
