# Run by cpack once it has made its packages (CPACK_POST_BUILD_SCRIPTS): repack.py
# writes the .deb's Installed-Size by dpkg's rule, the .tar.gz's entries as root's and
# the .zip's entries in order.
set(_ausweg_repacked)
foreach(_ausweg_package IN LISTS CPACK_PACKAGE_FILES)
  if(_ausweg_package MATCHES "\\.(deb|ddeb|tar\\.gz|zip)$")
    list(APPEND _ausweg_repacked "${_ausweg_package}")
  endif()
endforeach()
if(_ausweg_repacked)
  # Debian's own Python first: another one may come first on PATH.
  find_program(_ausweg_python NAMES python3 HINTS /usr/bin NO_CACHE REQUIRED)
  execute_process(COMMAND "${_ausweg_python}" "${CPACK_AUSWEG_SOURCE_DIR}/packaging/repack.py" ${_ausweg_repacked}
                  RESULT_VARIABLE _ausweg_result)
  if(NOT _ausweg_result EQUAL 0)
    message(FATAL_ERROR "repacking ${_ausweg_repacked} failed")
  endif()
endif()
