# Run by CPack on its staging folder, after the install rules and
# CPACK_STRIP_FILES and before the package is made from it.

file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS staged)
    if(IS_SYMLINK "${path}")
        continue()
    endif()
    # Folders the install rules made implicitly carry the packer's umask;
    # a package's folders are 0755.
    if(IS_DIRECTORY "${path}")
        file(CHMOD "${path}" DIRECTORY_PERMISSIONS
            OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        continue()
    endif()
    # strip leaves two sections that Debian's own packaging tools remove too:
    # the compilers' version strings (.comment) and the untyped .note section.
    # The build id (.note.gnu.build-id) stays.
    file(READ "${path}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46") # "\177ELF"
        execute_process(
            COMMAND "${CPACK_OBJCOPY_EXECUTABLE}" --remove-section=.comment --remove-section=.note "${path}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
