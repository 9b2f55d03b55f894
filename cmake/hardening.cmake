# The Linux program and its module hardened as Debian builds its packages (the
# defaults of Debian 12's dpkg-buildflags: stack protector, format strings checked,
# fortified libc calls, PIE, a read-only GOT bound at start), and beyond them
# stack-clash protection. The code is compiled for control-flow protection too
# (-fcf-protection), but the linker marks a binary for it only when every object is
# marked, and Debian 12's start files are not: there it is not on. A flag the given
# flags (a distribution's CXXFLAGS, LDFLAGS or CMAKE_*_FLAGS) already set is left to
# them: ours would come after theirs on the command line and win. Debug builds, and
# builds with a sanitizer, get only the link flags.

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

string(TOUPPER "${CMAKE_BUILD_TYPE}" _ausweg_config)
set(_ausweg_given_compile "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_ausweg_config}}")
set(_ausweg_given_link "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_MODULE_LINKER_FLAGS}")

# Adds FLAG to every compile of a non-Debug build unless the given flags match PATTERN
# or the compiler does not know the flag.
function(ausweg_harden_compile pattern flag)
  if(_ausweg_given_compile MATCHES "${pattern}")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "AUSWEG_HAS${flag}" known)
  # (-Werror=format-security is known only beside -Wformat.)
  set(CMAKE_REQUIRED_FLAGS -Wformat)
  check_cxx_compiler_flag("${flag}" ${known})
  if(${known})
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
  endif()
endfunction()

# Adds FLAG to every link unless the given link flags match PATTERN.
function(ausweg_harden_link pattern flag)
  if(NOT _ausweg_given_link MATCHES "${pattern}")
    add_link_options("${flag}")
  endif()
endfunction()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    ausweg_harden_link("-z,?relro|-z,?norelro" "LINKER:-z,relro")
    ausweg_harden_link("-z,?now|-z,?lazy" "LINKER:-z,now")
  endif()
  if(NOT _ausweg_given_compile MATCHES "-fsanitize")
    if(NOT _ausweg_given_compile MATCHES "-f(no-)?(PIE|pie|PIC|pic)" AND NOT _ausweg_given_link MATCHES "-(no-)?pie")
      check_pie_supported(LANGUAGES CXX)
      set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    endif()
    ausweg_harden_compile("-f(no-)?stack-protector" -fstack-protector-strong)
    ausweg_harden_compile("-W(no-)?format( |=|$)" -Wformat)
    ausweg_harden_compile("format-security" -Werror=format-security)
    ausweg_harden_compile("stack-clash-protection" -fstack-clash-protection)
    ausweg_harden_compile("-f(no-)?cf-protection" -fcf-protection)
    # A compiler that fortifies by itself (as Ubuntu's does when optimising) keeps
    # its own level.
    if(NOT _ausweg_given_compile MATCHES "_FORTIFY_SOURCE")
      set(CMAKE_REQUIRED_FLAGS -O2)
      check_cxx_source_compiles("#ifdef _FORTIFY_SOURCE\n#error fortified\n#endif\nint main() { return 0; }"
                                AUSWEG_COMPILER_DOES_NOT_FORTIFY)
      unset(CMAKE_REQUIRED_FLAGS)
      if(AUSWEG_COMPILER_DOES_NOT_FORTIFY)
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
      endif()
    endif()
  endif()
endif()
