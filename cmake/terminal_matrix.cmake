# The terminal matrix: the real program in tmux under each TERM its users
# have and with a UTF-8 and a plain C locale (tests/e2e/terminal_case.sh),
# one test for each pair.
if(TABROOK_TESTS)
  foreach(term xterm-256color xterm screen tmux-256color linux vt100)
    foreach(locale C.UTF-8 C)
      string(REPLACE "C.UTF-8" "utf8" locale_name "${locale}")
      set(name e2e_terminal_${term}_${locale_name})
      add_test(NAME ${name}
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/terminal_case.sh $<TARGET_FILE:tabrook>
                ${term} ${locale}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS "e2e;terminals")
    endforeach()
  endforeach()
endif()
