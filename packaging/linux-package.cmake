# Packages of the installed tree: `cpack` in a build folder configured for /usr (the
# preset "package") makes a Debian package and a .tar.gz, in one for the RPM's layout
# (the preset "rpm") the RPM; elsewhere only the .tar.gz, since a system package
# belongs in /usr, and its menu entry needs the desktop dialogs. Beside each system
# package comes its debug symbols' package.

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
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

# The system package of a build for /usr (AUSWEG_PACKAGE): Debian's, or the RPM.
set(CPACK_GENERATOR TGZ)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND TARGET ausweg_desktop)
  list(APPEND CPACK_GENERATOR ${AUSWEG_PACKAGE})
  # A build for the RPM makes the RPM alone: its binaries' symbols name the real source
  # folder, which only rpm's debugedit writes anew, so an archive beside it would differ
  # from one folder to the next.
  if(AUSWEG_PACKAGE STREQUAL "RPM")
    set(CPACK_GENERATOR RPM)
  endif()
endif()
# The .tar.gz carries the licence at its top, beside the installed tree; Debian has it
# in the copyright file instead.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT licence EXCLUDE_FROM_ALL)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-generators.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The descriptions of the terminals beyond the base ones, so that each is drawn with its
# own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ncurses-term)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# The debug symbols apart, as Debian ships them: ausweg-dbgsym, its files named by
# the binaries' build ids. (cpack strips the binaries it splits them from.)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

# The RPM, for Fedora, RHEL and openSUSE: its dependencies found by rpmbuild from the
# binaries, its changelog from packaging/changelog (changelog.cmake).
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# Installed at /usr only (no Prefix:), since the program's path to its module is
# fixed when it is built. (CPack's own default asks for a relocatable package.)
set(CPACK_PACKAGE_RELOCATABLE OFF)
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
# The packager as a tag of the RPM's preamble, after the vendor's: cpack writes its
# definitions (CPACK_RPM_SPEC_MORE_DEFINE) only after the debug package's section,
# too late for rpm to take a %packager from them. So too the terminal descriptions it
# recommends (Fedora's ncurses-term, openSUSE's terminfo), which CPack has no variable for.
set(CPACK_RPM_PACKAGE_VENDOR
    "${CPACK_PACKAGE_VENDOR}\nPackager: ${CPACK_PACKAGE_CONTACT}\nRecommends: (ncurses-term or terminfo)")
# The licence and the documents marked as such, as Fedora's guidelines ask.
list(TRANSFORM AUSWEG_DOC_PAGES PREPEND "%doc /usr/share/doc/ausweg/docs/" OUTPUT_VARIABLE doc_pages)
set(CPACK_RPM_USER_FILELIST "%license /usr/share/doc/ausweg/copyright" "%doc /usr/share/doc/ausweg/README.md"
    "%doc /usr/share/doc/ausweg/changelog.gz" ${doc_pages})
# The debug symbols and the sources they name, apart in ausweg-debuginfo: rpm's
# debugedit writes the source folder as the prefix below /usr/src/debug. rpm splits and
# strips only files that are executable, so the module gets execute bits in the RPM's
# staging tree (rpm's brp-elfperms takes them again once it is stripped).
set(CPACK_RPM_DEBUGINFO_PACKAGE ON)
set(CPACK_RPM_BUILD_SOURCE_DIRS_PREFIX /usr/src/debug/ausweg-${PROJECT_VERSION})
# CMake 3.25's cpack still wants the source folder's path longer than the prefix (rpm's
# debugedit once could only shorten paths; today's writes them anew): the folder is
# given with "/." added up to that length, which debugedit reads as the folder itself.
set(CPACK_BUILD_SOURCE_DIRS ${PROJECT_SOURCE_DIR})
string(LENGTH "${CPACK_RPM_BUILD_SOURCE_DIRS_PREFIX}/src_0" _wanted)
string(LENGTH "${CPACK_BUILD_SOURCE_DIRS}" _length)
while(_length LESS _wanted)
  string(APPEND CPACK_BUILD_SOURCE_DIRS "/.")
  math(EXPR _length "${_length} + 2")
endwhile()
set(CPACK_RPM_INSTALL_WITH_EXEC ON)
# The sources are copied with the modes of the clone they come from (0600 in a clone
# made under umask 077): they are made readable to all, as everything else is, once rpm
# has put them in place.
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%global __arch_install_post chmod -R u+w,go-w,a+rX $RPM_BUILD_ROOT/usr/src/debug 2>/dev/null || :; %{?__arch_install_post}")
file(WRITE ${PROJECT_BINARY_DIR}/rpm-changelog "${AUSWEG_RPM_CHANGELOG}\n")
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
