# What `cmake --install` puts in place, and the Debian package CPack makes of
# it (`cpack -G DEB` in the build directory).
include(GNUInstallDirs)

install(TARGETS velmorat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/velmorat.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME velmorat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finds readable text in any file, in 236 encodings")
set(CPACK_PACKAGE_CONTACT "velmorat developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "velmorat developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies on the C and C++ runtimes, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
