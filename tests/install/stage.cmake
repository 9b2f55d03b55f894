# Installs a build into a staging folder, never into the system:
#   cmake -DBUILD=… -DSTAGING=… [-DPREFIX=…] [-DSOURCE=… [-DCONFIGURE=…] [-DGENERATOR=…]
#         [-DPACK=ON]] -P stage.cmake
# With PREFIX the install goes to that prefix, otherwise to the configured one below
# STAGING (DESTDIR). With SOURCE, BUILD is first configured and built as a packager
# would: for /usr, with the desktop dialogs, and with CONFIGURE's options on top (a list
# separated by "|"); with PACK its packages are made after the install, under umask 077.
if(SOURCE)
  string(REPLACE "|" ";" options "${CONFIGURE}")
  set(generator)
  if(GENERATOR)
    set(generator -G ${GENERATOR})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} ${generator} -DCMAKE_BUILD_TYPE=Release
                          -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF ${options}
                  RESULT_VARIABLE result)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --parallel RESULT_VARIABLE result)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the packager's build failed")
  endif()
endif()

file(REMOVE_RECURSE ${STAGING})
if(PREFIX)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE result)
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGING} ${CMAKE_COMMAND} --install ${BUILD}
                  RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the install failed")
endif()

if(PACK)
  file(REMOVE_RECURSE ${BUILD}/packages)
  # Packed as on a packager's machine that differs most: umask 077, far from UTC.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=Pacific/Kiritimati sh -c "umask 077 && exec \"$0\""
                          ${CMAKE_CPACK_COMMAND} WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed")
  endif()
endif()
