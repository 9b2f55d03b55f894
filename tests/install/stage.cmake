# Installs a build into a staging folder, never into the system:
#   cmake -DBUILD=… -DSTAGING=… [-DPREFIX=…] [-DSOURCE=… -DDESKTOP=ON|OFF] -P stage.cmake
# With PREFIX the install goes to that prefix, otherwise to the configured one below
# STAGING (DESTDIR). With SOURCE, BUILD is first configured for /usr and built, as a
# packager would, and its packages are made after the install.
if(SOURCE)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -DCMAKE_BUILD_TYPE=Release
                          -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DAUSWEG_DESKTOP=${DESKTOP}
                  RESULT_VARIABLE result)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} RESULT_VARIABLE result)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the build for /usr failed")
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

if(SOURCE)
  file(REMOVE_RECURSE ${BUILD}/packages)
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed")
  endif()
endif()
