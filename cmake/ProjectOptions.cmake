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

# A test executable for one layer: every *_test.cpp under tests/, linked to the
# layer's own target only, registered with CTest under the layer's label.
# MAIN names the target that gives main() (default: GoogleTest's own).
function(vellumbrix_layer_tests layer)
  cmake_parse_arguments(ARG "" "MAIN" "LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe ${layer}_tests)
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest ${ARG_MAIN})
  vellumbrix_warnings(${exe})
  # LABELS replaces the layer's own label (one label: a list does not
  # survive gtest_discover_tests' PROPERTIES).
  set(labels ${layer})
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  gtest_discover_tests(${exe}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "${ARG_ENVIRONMENT}"
    DISCOVERY_TIMEOUT 60)
endfunction()
