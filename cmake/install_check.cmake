# The install as a user does it, into a temporary prefix, then the
# uninstall (tests/e2e/install_check.sh).
if(TABROOK_TESTS)
  add_test(NAME e2e_install
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/install_check.sh $<TARGET_FILE:tabrook>
            ${CMAKE_BINARY_DIR}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_install PROPERTIES TIMEOUT 120 LABELS e2e)
endif()
