# What every package of the program says of itself, on Linux and Windows alike, and
# where cpack puts it: packages/ in the build folder, made the same bytes every time
# (cpack-reproducible.cmake, which reads CPACK_AUSWEG_SOURCE_DIR).
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the ${PROJECT_NAME} authors")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_AUSWEG_SOURCE_DIR ${PROJECT_SOURCE_DIR})
