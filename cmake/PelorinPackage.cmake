# The Debian package (`make deb`, cpack -G DEB in a tree configured with the prefix
# /usr): the programs, the client library with its header and its pkg-config and
# CMake files, the help files and the manual pages, with dependencies computed by
# dpkg-shlibdeps from what the programs and libraries link.
set(PELORIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pelorin)
set(PELORIN_MAINTAINER "The Pelorin developers <pelorin@pelorin.invalid>")
# The change log's newest entry names the version being packaged.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^pelorin \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not for version ${PROJECT_VERSION}: ${newest_entry}")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${PELORIN_DOC_DIR})
# Installed documentation is compressed, as Debian's tools leave it.
add_custom_command(OUTPUT changelog.gz
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the package's change log")
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${PELORIN_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pelorin developers")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print preview for text reports, with raw printing through CUPS")
# CPack puts the summary in front and indents the lines; an empty line separates
# paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A program that makes a report starts the Pelorin viewer with
lprint_view_open() and writes the report into a pipe. The viewer shows the
lines in a desktop window while they arrive, hides printer escape sequences
from the screen, and on Print sends the report, escape sequences restored
byte for byte, raw to a CUPS print queue or to a device or file.

The package holds the viewer (pelorin), its test client (ptest), the trace
monitor (pmprintf), the client library with its header, pkg-config and CMake
files, the help files and the manual pages.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELORIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's own libraries, for dpkg-shlibdeps, in the staging tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_FULL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The libraries lie where the loader's cache must learn of them: dpkg runs ldconfig
# once for all packages through its trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# The report list and the help window show code page 437's box-drawing characters,
# which a font of this kind has.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
