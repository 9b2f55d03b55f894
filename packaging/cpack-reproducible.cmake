# Read by cpack for every package it makes (CPACK_PROJECT_CONFIG_FILE, directly or
# through cpack-generators.cmake), with CPACK_AUSWEG_SOURCE_DIR set to the source.
#
# The same bytes from every build of the same source: file times, the archives' own
# times and the packages' build times are those of SOURCE_DATE_EPOCH, which, when it is
# not given, is the time of the last commit (or a fixed time outside a git checkout).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(_ausweg_epoch 1766016000)
  find_program(_ausweg_git git)
  if(_ausweg_git AND EXISTS "${CPACK_AUSWEG_SOURCE_DIR}")
    execute_process(COMMAND ${_ausweg_git} -C ${CPACK_AUSWEG_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE _ausweg_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE _ausweg_git_result)
    if(_ausweg_git_result EQUAL 0 AND _ausweg_commit_time MATCHES "^[0-9]+$")
      set(_ausweg_epoch ${_ausweg_commit_time})
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${_ausweg_epoch})
endif()
# rpm takes the build time and the file times from it only when asked, and names the
# build host unless told one. (Added to the package's own definitions.)
string(APPEND CPACK_RPM_SPEC_MORE_DEFINE
       "\n%define use_source_date_epoch_as_buildtime 1\n%define clamp_mtime_to_source_date_epoch 1\n%define _buildhost reproducible")
# The .zip's entries carry DOS times, which are local times: they are written as UTC.
set(ENV{TZ} UTC)
# The staging tree's folders 0755 whatever the umask, and the packages rewritten where
# cpack leaves them to the file system (the .deb's Installed-Size, the .zip's order).
set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_AUSWEG_SOURCE_DIR}/packaging/cpack-staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CPACK_AUSWEG_SOURCE_DIR}/packaging/cpack-finish.cmake)
