# Run by CPack on the staging tree of the Debian package, before packing:
# the man pages compressed, and the copyright and changelog put in
# usr/share/doc/tabrook, as Debian's policy asks of every package.

# The tree of a package installed by components is one folder further down.
file(GLOB usr LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*${CPACK_PACKAGING_INSTALL_PREFIX}")
list(LENGTH usr trees)
if(NOT trees EQUAL 1)
  message(FATAL_ERROR "not one staging tree in ${CPACK_TEMPORARY_DIRECTORY}: ${usr}")
endif()
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")

# gzip -9n: the best compression, no name or time stamp in the file.
function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

file(GLOB pages "${usr}/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
  compress("${page}")
endforeach()

file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_TABROOK_PACKAGE_DOCS}/copyright" "${CPACK_TABROOK_PACKAGE_DOCS}/changelog"
  DESTINATION "${doc}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
compress("${doc}/changelog")
