# Run by CPack after installing into its staging folder, before it builds the
# Debian package: adds the copyright file and the changelog, and compresses
# the changelog and the manual pages as Debian wants them (gzip -9n: no name,
# no time stamp, so the package builds the same every time).
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
set(doc "${usr}/share/doc/vellumbrix")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_VELLUMBRIX_DEBIAN_DIR}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_VELLUMBRIX_DEBIAN_DIR}/changelog" "${doc}/changelog")
file(GLOB pages "${usr}/share/man/man1/*.1")
foreach(file "${doc}/changelog" ${pages})
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
