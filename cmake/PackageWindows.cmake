# The Windows release: a zip holding Vellumbrix.EXE, made by CPack's ZIP
# generator from the install rules (cmake --build --preset win32 --target
# package).
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Vellumbrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
