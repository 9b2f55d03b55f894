# `cpack` in the Windows build makes a .zip of the program with what a Windows user
# opens beside it: a short LIESMICH.txt and README.txt and the licence, all with
# Windows line ends, in UTF-8 with a byte order mark so that Notepad reads the umlauts.
install(TARGETS ausweg RUNTIME DESTINATION .)
string(ASCII 239 187 191 bom)
foreach(name LIESMICH.txt README.txt LICENSE.txt)
  if(name STREQUAL "LICENSE.txt")
    set(source ${PROJECT_SOURCE_DIR}/LICENSE)
  else()
    set(source ${PROJECT_SOURCE_DIR}/windows/${name})
  endif()
  file(READ ${source} text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${PROJECT_BINARY_DIR}/zip/${name} "${bom}${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${PROJECT_BINARY_DIR}/zip/${name} DESTINATION .)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/cpack-common.cmake)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
# The same bytes from every build (SOURCE_DATE_EPOCH), as the Linux packages.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-reproducible.cmake)
include(CPack)
