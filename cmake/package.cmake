# Packages of the installed tree: `cpack` in a build folder configured for /usr (the
# preset "package") makes a Debian package and a .tar.gz; elsewhere only the .tar.gz,
# since a Debian package belongs in /usr, and its menu entry needs the desktop dialogs.

set(CPACK_PACKAGE_NAME ausweg)
set(CPACK_PACKAGE_VENDOR "the ausweg authors")
set(CPACK_PACKAGE_CONTACT "ausweg authors <ausweg@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "joke told in message boxes, with one way out")
set(CPACK_PACKAGE_DESCRIPTION
    "ausweg plays a fixed run of message boxes with German texts: a fake\n"
    "error notice, two Yes/No questions asked again and again until the one\n"
    "pair of answers that lets you out, a closing run that asks one question\n"
    "twelve times, and a farewell. The boxes are desktop dialog windows\n"
    "(GTK 3) when there is a display, and are drawn on the terminal otherwise.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

set(CPACK_GENERATOR TGZ)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND TARGET ausweg_desktop)
  list(APPEND CPACK_GENERATOR DEB)
endif()
# The .tar.gz carries the licence at its top, beside the installed tree; Debian has it
# in the copyright file instead.
install(FILES LICENSE DESTINATION . COMPONENT licence EXCLUDE_FROM_ALL)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-generators.cmake)
set(CPACK_AUSWEG_SOURCE_DIR ${PROJECT_SOURCE_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")

include(CPack)
