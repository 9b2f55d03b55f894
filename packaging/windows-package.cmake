# The .zip that `cpack` makes of the Windows build: the program and the texts beside it
# that windows/CMakeLists.txt installs, at the top of a folder of the package's name.
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
# The same bytes from every build (SOURCE_DATE_EPOCH), as the Linux packages.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-reproducible.cmake)
