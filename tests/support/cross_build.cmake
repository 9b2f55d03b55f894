# Cross-builds the program for the tests, as the "web" and "windows" presets do, and
# with PACKAGE packs it too:
#   cmake -DSOURCE=… -DBINARY=… -DTOOLCHAIN=… -DWHAT=… [-DPACKAGE=ON] -P cross_build.cmake
file(MAKE_DIRECTORY ${BINARY})
set(steps configure build)
if(PACKAGE)
  list(APPEND steps package)
endif()
foreach(step ${steps})
  if(step STREQUAL configure)
    set(command ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=MinSizeRel
                -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  elseif(step STREQUAL build)
    set(command ${CMAKE_COMMAND} --build ${BINARY})
  else()
    file(REMOVE_RECURSE ${BINARY}/packages)
    set(command ${CMAKE_CPACK_COMMAND} --config ${BINARY}/CPackConfig.cmake)
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY ${BINARY} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${WHAT}'s ${step} failed")
  endif()
endforeach()
