# Cross-builds the Windows program for the tests, and packs it as a .zip:
#   cmake -DSOURCE=… -DBINARY=… -P build.cmake
file(MAKE_DIRECTORY ${BINARY})
foreach(step configure build package)
  if(step STREQUAL configure)
    set(command ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=MinSizeRel
                -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/mingw-w64-x86_64.cmake)
  elseif(step STREQUAL build)
    set(command ${CMAKE_COMMAND} --build ${BINARY})
  else()
    file(REMOVE_RECURSE ${BINARY}/packages)
    set(command ${CMAKE_CPACK_COMMAND} --config ${BINARY}/CPackConfig.cmake)
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY ${BINARY} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the Windows ${step} failed")
  endif()
endforeach()
