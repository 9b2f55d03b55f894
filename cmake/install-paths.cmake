# The installed files that name where the program is installed: the menu entry (its
# TryExec and Exec) and the manual pages (the module's path in FILES). The build folder
# holds them for the configured prefix; `cmake --install` makes them again for the
# prefix it installs at (install.cmake), since `--prefix` is given only then. Read when
# the build is configured and again by the install script, which sets the same
# variables first.
#
# The folders below the prefix, or absolute: AUSWEG_INSTALL_GAMESDIR,
# AUSWEG_INSTALL_MODULEDIR, CMAKE_INSTALL_DATADIR, CMAKE_INSTALL_MANDIR; and
# AUSWEG_RELEASE_DATE, PROJECT_VERSION, AUSWEG_SOURCE_DIR (the templates' folder's
# parent).

# The folder `dir` of an install at `prefix`: `dir` itself when it is absolute.
function(ausweg_below prefix dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/+$" "" prefix "${prefix}")
    set(${out} "${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# `text` as the value of a desktop entry's key of type string: backslashes, line feeds,
# tabs and carriage returns escaped.
function(ausweg_desktop_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The program at `path` as the whole of a desktop entry's Exec: in double quotes when
# the path holds one of the characters the entry's Exec reserves (" ` $ and \ then
# escaped by a backslash), a per cent sign doubled (it would start a field code), and
# then escaped as a string value is.
function(ausweg_desktop_command path out)
  if(path MATCHES "[] \t\n\"'\\\\<>~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(REPLACE "`" "\\`" path "${path}")
    string(REPLACE "$" "\\$" path "${path}")
    set(path "\"${path}\"")
  endif()
  string(REPLACE "%" "%%" path "${path}")
  ausweg_desktop_string("${path}" path)
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# `path` as one argument of a manual page's macro: a backslash as roff's \e, in double
# quotes (a double quote as \(dq) when it holds a space or a tab.
function(ausweg_roff_argument path out)
  string(REPLACE "\\" "\\e" path "${path}")
  if(path MATCHES "[ \t\"]")
    string(REPLACE "\"" "\\(dq" path "${path}")
    set(path "\"${path}\"")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Writes the menu entry (ausweg.desktop) and the manual pages (ausweg.6 and de/ausweg.6)
# of an install at `prefix` into `folder`.
function(ausweg_configure_paths prefix folder)
  ausweg_below("${prefix}" "${AUSWEG_INSTALL_GAMESDIR}" games)
  ausweg_below("${prefix}" "${AUSWEG_INSTALL_MODULEDIR}" module)
  ausweg_desktop_string("${games}/ausweg" AUSWEG_TRY_EXEC)
  ausweg_desktop_command("${games}/ausweg" AUSWEG_EXEC)
  ausweg_roff_argument("${module}/ausweg-desktop.so" AUSWEG_MODULE_PATH_ROFF)
  configure_file(${AUSWEG_SOURCE_DIR}/data/ausweg.desktop.in ${folder}/ausweg.desktop @ONLY)
  configure_file(${AUSWEG_SOURCE_DIR}/docs/ausweg.6.in ${folder}/ausweg.6 @ONLY)
  configure_file(${AUSWEG_SOURCE_DIR}/docs/ausweg.de.6.in ${folder}/de/ausweg.6 @ONLY)
endfunction()

# Installs, at the prefix of the install under way (CMAKE_INSTALL_PREFIX, below DESTDIR
# when that is set), the manual pages gzipped with `gzip` as at build time, and, with
# `entry`, the menu entry, all of them naming that prefix's paths. They are made in a
# scratch folder below `binary_dir`, one for each destination, and it is removed again.
# cpack's archives are installed with their staging folder as the prefix, a folder that
# is gone once they are packed: theirs name `configured_prefix` instead, where their
# tree is meant to be unpacked.
function(ausweg_install_paths binary_dir configured_prefix gzip entry)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  string(FIND "${prefix}" "${binary_dir}/" at_build)
  string(FIND "${prefix}" "/_CPack_Packages/" at_staging)
  if(at_build EQUAL 0 AND at_staging GREATER 0)
    set(prefix "${configured_prefix}")
  endif()
  string(SHA1 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(scratch "${binary_dir}/install-paths-${destination}")
  file(REMOVE_RECURSE "${scratch}")
  ausweg_configure_paths("${prefix}" "${scratch}")
  foreach(page ausweg.6 de/ausweg.6)
    execute_process(COMMAND "${gzip}" -9nc "${scratch}/${page}" OUTPUT_FILE "${scratch}/${page}.gz"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "gzip ${scratch}/${page}: failed")
    endif()
  endforeach()
  ausweg_below("${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_MANDIR}" mandir)
  file(INSTALL DESTINATION "${mandir}/man6" TYPE FILE FILES "${scratch}/ausweg.6.gz")
  file(INSTALL DESTINATION "${mandir}/de/man6" TYPE FILE FILES "${scratch}/de/ausweg.6.gz")
  if(entry)
    ausweg_below("${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_DATADIR}" datadir)
    file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${scratch}/ausweg.desktop")
  endif()
  file(REMOVE_RECURSE "${scratch}")
endfunction()
