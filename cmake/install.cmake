# What `cmake --install` puts where, as Debian installs its amusements: the program in
# games/, its desktop module in a library folder of its own, the manual pages in
# section 6 (English and German), the desktop entry and its AppStream metadata, the
# icon at every size, and the documents.

find_program(GZIP gzip REQUIRED)

# Gzips a file at build time, the same bytes every time (no name, no time stamp).
function(ausweg_gzip target input output)
  add_custom_command(OUTPUT ${output} COMMAND ${GZIP} -9nc ${input} > ${output} DEPENDS ${input} VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

install(TARGETS ausweg RUNTIME DESTINATION ${AUSWEG_INSTALL_GAMESDIR})
if(TARGET ausweg_desktop)
  # A module is loaded, never run: no execute bits.
  install(TARGETS ausweg_desktop LIBRARY DESTINATION ${AUSWEG_INSTALL_MODULEDIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

# The manual pages, English and German, name the module where this build installs it,
# and carry the date of the latest release in packaging/changelog.
include(packaging/changelog.cmake)
# The menu entry starts the program with no terminal: only the desktop dialogs can show
# it anything. It names the program by the full path it is installed at, since a
# desktop session's PATH need not hold the games' folder. The pages and the entry are
# made for the prefix that `cmake --install` is given, and DESTDIR below it
# (cmake/install-paths.cmake); the build folder holds them for the configured prefix.
set(AUSWEG_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(cmake/install-paths.cmake)
ausweg_configure_paths(${CMAKE_INSTALL_PREFIX} ${PROJECT_BINARY_DIR})
if(TARGET ausweg_desktop)
  set(entry ON)
else()
  set(entry OFF)
endif()
set(install_paths [=[
set(AUSWEG_SOURCE_DIR [[@PROJECT_SOURCE_DIR@]])
set(AUSWEG_INSTALL_GAMESDIR [[@AUSWEG_INSTALL_GAMESDIR@]])
set(AUSWEG_INSTALL_MODULEDIR [[@AUSWEG_INSTALL_MODULEDIR@]])
set(CMAKE_INSTALL_DATADIR [[@CMAKE_INSTALL_DATADIR@]])
set(CMAKE_INSTALL_MANDIR [[@CMAKE_INSTALL_MANDIR@]])
set(AUSWEG_RELEASE_DATE [[@AUSWEG_RELEASE_DATE@]])
set(PROJECT_VERSION [[@PROJECT_VERSION@]])
include([[@PROJECT_SOURCE_DIR@/cmake/install-paths.cmake]])
ausweg_install_paths([[@PROJECT_BINARY_DIR@]] [[@CMAKE_INSTALL_PREFIX@]] [[@GZIP@]] @entry@)
]=])
string(CONFIGURE "${install_paths}" install_paths @ONLY)
install(CODE "${install_paths}")

# The software centres' metadata comes with the menu entry, the menu entry being what
# they launch.
set(AUSWEG_APPSTREAM_ID io.github.ausweg.ausweg)
configure_file(data/ausweg.metainfo.xml.in ${AUSWEG_APPSTREAM_ID}.metainfo.xml @ONLY)
if(TARGET ausweg_desktop)
  install(FILES ${PROJECT_BINARY_DIR}/${AUSWEG_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES data/icons/ausweg.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES data/icons/ausweg-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ausweg.png)
endforeach()

# The licence in the form Debian reads (machine-readable copyright), made from LICENSE
# (cmake/licence.cmake).
string(REGEX REPLACE "\n+$" "" licence "${AUSWEG_LICENCE_TERMS}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ausweg\n\n"
     "Files: *\nCopyright: ${AUSWEG_COPYRIGHT}\nLicense: Expat\n${licence}\n")

ausweg_gzip(ausweg_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES README.md ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The users' pages and their pictures, below the README as in the source, so that its
# links hold where it is installed. (The guide for developers, HACKING.md, stays out.)
set(AUSWEG_DOC_PAGES benchmarks.md desktop.md install.md terminal.md web.md windows.md desktop-box.png
                     terminal-box.png web-box.png wine-box.png)
list(TRANSFORM AUSWEG_DOC_PAGES PREPEND docs/ OUTPUT_VARIABLE doc_pages)
install(FILES ${doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
