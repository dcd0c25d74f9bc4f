# The Debian package, built from a release build:
#
#   cmake --build build/release --target package
#
# makes build/release/tabrook_VERSION_ARCH.deb of what `cmake --install`
# puts in place, under /usr, with the libraries it links named as its
# dependencies (found by dpkg-shlibdeps), the binaries stripped, the man
# pages compressed and the copyright and changelog that Debian asks for.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tabrook)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tabrook maintainers <maintainers@tabrook.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "full-screen cleaning and conversion of lists of records")
set(CPACK_PACKAGE_DESCRIPTION
  "Tabrook works on lists: text files of records whose fields are\n\
comma-delimited or of fixed width, such as names, addresses and telephone\n\
numbers. In a full-screen text interface driven by the keyboard, the user\n\
picks a list and applies one operation at a time to the whole file:\n\
converting delimited records to fixed-length ones and back, translating\n\
bytes, search and replace, verifying field counts and quotes, filtering\n\
characters, standardising telephone numbers, combining or dividing fields.\n\
Every run writes a work file that replaces the list only once it has\n\
finished. tabrook-run applies the saved set-ups from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Installed component by component, the package's install writes its list
# of files to install_manifest_<component>.txt: the build's own
# install_manifest.txt, which the uninstall reads, is left to the user's
# installs.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing goes to the spooler's lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)

# The documents every package carries, made into the staging tree before it
# is packed (package_docs.cmake).
set(TABROOK_PACKAGE_DOCS ${CMAKE_BINARY_DIR}/package-docs)
string(TIMESTAMP TABROOK_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/changelog.in
  ${TABROOK_PACKAGE_DOCS}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/copyright
  ${TABROOK_PACKAGE_DOCS}/copyright COPYONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package/package_docs.cmake)
set(CPACK_TABROOK_PACKAGE_DOCS ${TABROOK_PACKAGE_DOCS})

# Included after every install rule of the tree, so that each component is
# packed.
get_cmake_property(CPACK_COMPONENTS_ALL COMPONENTS)
include(CPack)
