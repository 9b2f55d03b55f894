# The locales a test needs, built with localedef into the build tree and found there
# through LOCPATH: no root needed, and any locale not built here is surely missing,
# whatever the machine has installed. Each from the system's locale sources (Debian:
# locales), or from support/locales where the tests have one of their own.
#
# test_locales(TARGET DIR LOCALE...) makes the target TARGET build each LOCALE, named
# as source.charset (de_DE.UTF-8, ru_RU.KOI8-R) or, with a modifier, as
# language_REGION.charset@modifier (sr_RS.UTF-8@latin, from the source sr_RS@latin),
# into DIR.
set(TEST_OWN_LOCALE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/support/locales)
function(test_locales target dir)
  find_program(LOCALEDEF localedef)
  if(NOT LOCALEDEF)
    message(FATAL_ERROR "the tests need localedef and the locale sources (Debian: locales)")
  endif()
  # (Made here: localedef makes only the last folder, and no generator but Ninja makes a
  # rule's output folders.)
  file(MAKE_DIRECTORY ${dir})
  set(files)
  foreach(locale ${ARGN})
    string(REGEX REPLACE "[.][^@]*" "" source ${locale})
    string(REGEX REPLACE "^[^.]*[.]([^@]*).*" "\\1" charset ${locale})
    set(depends)
    if(EXISTS ${TEST_OWN_LOCALE_SOURCES}/${source})
      set(source ${TEST_OWN_LOCALE_SOURCES}/${source})
      set(depends ${source})
    endif()
    set(built ${dir}/${locale}/LC_MESSAGES/SYS_LC_MESSAGES)
    # localedef reports warnings of the sources by its status; the locale is made anyway.
    add_custom_command(
      OUTPUT ${built}
      COMMAND sh -c "${LOCALEDEF} -c -i ${source} -f ${charset} ${dir}/${locale} >/dev/null; test -f ${built}"
      DEPENDS ${depends}
      VERBATIM)
    list(APPEND files ${built})
  endforeach()
  add_custom_target(${target} DEPENDS ${files})
endfunction()
