# Packages of the installed tree: `cpack` in a build folder configured for /usr (the
# preset "package") makes a Debian package and a .tar.gz; elsewhere only the .tar.gz,
# since a Debian package belongs in /usr, and its menu entry needs the desktop dialogs.

include(${CMAKE_CURRENT_LIST_DIR}/cpack-common.cmake)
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
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

# The system package of a build for /usr: Debian's by default; an RPM from a build
# configured for its layout (the preset "rpm": the program in bin/, the module below
# lib64/), since install paths are fixed when a build is configured.
set(AUSWEG_PACKAGE DEB CACHE STRING "System package that cpack makes of a build for /usr: DEB or RPM")
set_property(CACHE AUSWEG_PACKAGE PROPERTY STRINGS DEB RPM)
set(CPACK_GENERATOR TGZ)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND TARGET ausweg_desktop)
  list(APPEND CPACK_GENERATOR ${AUSWEG_PACKAGE})
endif()
# The .tar.gz carries the licence at its top, beside the installed tree; Debian has it
# in the copyright file instead.
install(FILES LICENSE DESTINATION . COMPONENT licence EXCLUDE_FROM_ALL)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-generators.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")

# The RPM, for Fedora, RHEL and openSUSE: its dependencies found by rpmbuild from the
# binaries, its changelog from packaging/changelog (cmake/changelog.cmake).
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE ${AUSWEG_RPM_RELEASE})
set(CPACK_RPM_PACKAGE_SUMMARY "Joke told in message boxes, with one way out")
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Games")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ yes)
# The module is the program's own, not a library for others.
set(CPACK_RPM_PACKAGE_AUTOPROV no)
# The folders it shares with other packages, which it must not own.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/applications /usr/share/metainfo /usr/share/man
    /usr/share/man/man6 /usr/share/man/de /usr/share/man/de/man6 /usr/share/icons /usr/share/icons/hicolor
    /usr/share/icons/hicolor/scalable /usr/share/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/icons/hicolor/${size}x${size}
       /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}")
file(WRITE ${PROJECT_BINARY_DIR}/rpm-changelog "${AUSWEG_RPM_CHANGELOG}\n")
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)

include(CPack)
