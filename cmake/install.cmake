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
configure_file(docs/ausweg.6.in ausweg.6 @ONLY)
ausweg_gzip(ausweg_manual ${PROJECT_BINARY_DIR}/ausweg.6 ${PROJECT_BINARY_DIR}/ausweg.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/ausweg.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/de)
configure_file(docs/ausweg.de.6.in de/ausweg.6 @ONLY)
ausweg_gzip(ausweg_manual_de ${PROJECT_BINARY_DIR}/de/ausweg.6 ${PROJECT_BINARY_DIR}/de/ausweg.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/de/ausweg.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man6)

# The menu entry starts the program with no terminal: only the desktop dialogs can
# show it anything. It names the program by the full path it is installed at, since
# a desktop session's PATH need not hold the games' folder. The software centres'
# metadata comes with it, the menu entry being what they launch.
set(AUSWEG_PROGRAM_FULL_PATH ${games_dir}/ausweg)
set(AUSWEG_APPSTREAM_ID io.github.ausweg.ausweg)
configure_file(data/ausweg.desktop.in ausweg.desktop @ONLY)
configure_file(data/ausweg.metainfo.xml.in ${AUSWEG_APPSTREAM_ID}.metainfo.xml @ONLY)
if(TARGET ausweg_desktop)
  install(FILES ${PROJECT_BINARY_DIR}/ausweg.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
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
