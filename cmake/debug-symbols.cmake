# The Linux build's debug symbols and notes: the Release build keeps its symbols (-g),
# as distributions build their packages, and cpack ships them apart (packaging/linux-package.cmake);
# no binary carries a .comment section (the compiler's and its start files' version).

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  if(NOT CMAKE_CXX_FLAGS_RELEASE MATCHES "(^| )-g")
    string(APPEND CMAKE_CXX_FLAGS_RELEASE " -g")
  endif()
  # The symbols name the source and build folders as "." and "./build", so that a
  # build in any folder makes the same symbols and so the same build ids. Not in a
  # build for the RPM: its debug package finds the sources by their real folder
  # (CPACK_BUILD_SOURCE_DIRS), and rpm's debugedit writes them as the package's own.
  if(NOT AUSWEG_PACKAGE STREQUAL "RPM")
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=./build)
  endif()
endif()

# Removes the .comment section from TARGET's file once it is linked.
function(ausweg_drop_comment target)
  if(CMAKE_OBJCOPY AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_OBJCOPY} -R .comment $<TARGET_FILE:${target}>
                       VERBATIM)
  endif()
endfunction()
