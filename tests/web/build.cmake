# Builds the web page for the tests, as the "web" preset does:
#   cmake -DSOURCE=… -DBINARY=… -P build.cmake
foreach(step configure build)
  if(step STREQUAL configure)
    set(command ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=MinSizeRel
                -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  else()
    set(command ${CMAKE_COMMAND} --build ${BINARY})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the web page's ${step} failed")
  endif()
endforeach()
