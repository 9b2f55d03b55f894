# The licence, read from LICENSE in this one place for every build: its holder line
# (AUSWEG_COPYRIGHT, "2026 the ausweg authors": Debian's copyright file and the
# Windows version information name it) and its terms after that line
# (AUSWEG_LICENCE_TERMS).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) <year> <holder>\"")
endif()
set(AUSWEG_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n\n" "" AUSWEG_LICENCE_TERMS "${licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
