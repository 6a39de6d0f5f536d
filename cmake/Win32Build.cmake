# The Windows build inside the Linux one, for the tests that run it under
# Wine: when the mingw-w64 cross compiler is installed, the whole project is
# configured again for Windows in <build>/win32 (as the win32 preset does)
# and Vellumbrix.EXE and the inspector are built there with every build.
# Sets VELLUMBRIX_WIN32_EXE and VELLUMBRIX_WIN32_INSPECT, or leaves them
# unset without the compiler or with VELLUMBRIX_WINDOWS_TESTS off (both
# looked up once, by Win32Probes.cmake).
if(NOT VELLUMBRIX_WIN32_PROBES)
  return()
endif()

include(ExternalProject)
set(win32_dir ${CMAKE_BINARY_DIR}/win32)
ExternalProject_Add(vellumbrix_win32
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${win32_dir}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DVELLUMBRIX_BUILD_TESTS=OFF
    -DVELLUMBRIX_BUILD_BENCH=OFF
    -DVELLUMBRIX_BUILD_GUI=OFF
    -DVELLUMBRIX_WERROR=${VELLUMBRIX_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${win32_dir} --target vellumbrix win32_inspect
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
set(VELLUMBRIX_WIN32_EXE ${win32_dir}/app/win32/Vellumbrix.EXE)
set(VELLUMBRIX_WIN32_INSPECT ${win32_dir}/platform/win32/inspect.exe)
