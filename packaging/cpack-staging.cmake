# Run by cpack once it has installed what it packs (CPACK_PRE_BUILD_SCRIPTS): every
# folder of the staging tree gets mode 0755, as under umask 022, since cpack makes
# them under the umask it runs with and packs them as they are.
set(_ausweg_staged "${CPACK_TOPLEVEL_DIRECTORY}")
if(NOT _ausweg_staged)
  set(_ausweg_staged "${CPACK_TEMPORARY_DIRECTORY}")
endif()
file(GLOB_RECURSE _ausweg_entries LIST_DIRECTORIES true "${_ausweg_staged}/*")
foreach(_ausweg_entry IN LISTS _ausweg_entries)
  if(IS_DIRECTORY "${_ausweg_entry}" AND NOT IS_SYMLINK "${_ausweg_entry}")
    file(CHMOD "${_ausweg_entry}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
