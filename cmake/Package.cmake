# The Debian package, made by CPack's DEB generator from the install rules
# (scripts/package.sh configures and runs it). Every file the package holds
# comes from those rules; cmake/DebPreBuild.cmake then adds what only a
# Debian package has: the copyright file and the compressed changelog and
# manual pages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumbrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Vellumbrix developers <vellumbrix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for planning a DVD encode")
# The summary is the synopsis line; CPack indents these lines and turns the
# empty one into the paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vellumbrix computes the one missing quantity of a DVD encode from the
other three: the video bitrate, the audio bitrate, the running time or the
target size, allowing for the authoring overhead.

The package holds the calculator's window (the command vellumbrix) and
vellumbrix-calc, the same calculation for scripts. Each user's values are
kept in ~/.config/vellumbrix/Vellumbrix.INI.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages from dpkg-shlibdeps; then what the window needs
# that no library names: Qt's platform plugins and the Japanese font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# (CPack passes on only variables named CPACK_.)
set(CPACK_VELLUMBRIX_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/packaging/debian)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebPreBuild.cmake)
include(CPack)
