# Run by cpack once the package's files are staged, before it sums and packs them. Stripping leaves the
# compilers' and the linker's names and versions in each ELF file's .comment section: Debian's own packages
# drop it, and so does this one.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46") # "\x7fELF"
    execute_process(COMMAND "${CPACK_VARNIKA_OBJCOPY}" --remove-section=.comment "${file}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "objcopy could not drop the .comment section of ${file}")
    endif()
  endif()
endforeach()
