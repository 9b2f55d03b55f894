# `cpack` in the Windows build makes a .zip of the program with its README and licence.
install(TARGETS ausweg RUNTIME DESTINATION .)
install(FILES README.md LICENSE DESTINATION .)
set(CPACK_PACKAGE_NAME ausweg)
set(CPACK_PACKAGE_VENDOR "the ausweg authors")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
# The same bytes from every build (SOURCE_DATE_EPOCH), as the Linux packages.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-reproducible.cmake)
set(CPACK_AUSWEG_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
