# The tests of a release build (scripts/test.sh turns them on in
# build/release): the Debian package built, checked by lintian and, as root,
# installed and removed again; and every command line of the README.
#
#   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTABROOK_TESTS=OFF \
#     -DTABROOK_RELEASE_TESTS=ON && cd build/release && ctest
#
# They build in this build directory and install from it, so they run one
# at a time.

option(TABROOK_RELEASE_TESTS "Test the release build: its Debian package, the README's commands" OFF)

if(TABROOK_RELEASE_TESTS)
  enable_testing()
  add_test(NAME package_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target package)
  set_tests_properties(package_build PROPERTIES FIXTURES_SETUP deb)
  add_test(NAME package_lintian
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/check_deb.sh ${CMAKE_BINARY_DIR})
  add_test(NAME package_install
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/install_deb.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package_lintian package_install PROPERTIES FIXTURES_REQUIRED deb)
  set_tests_properties(package_install PROPERTIES SKIP_RETURN_CODE 77)
  add_test(NAME readme_commands
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/readme_commands.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package_build package_lintian package_install readme_commands PROPERTIES
    RESOURCE_LOCK release_build TIMEOUT 900 LABELS release)
endif()
