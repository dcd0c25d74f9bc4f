# Real faults of the machine: a full disk, a file size limit, missing rights,
# linked lists. A small runner does one operation on a list; the scripts in
# tests/real_faults bring the fault about and compare the directory with its
# state before and after a run without fault. A script that finds the machine
# unwilling (no mount namespace, no unprivileged user) ends with 77: skipped.

if(TARGET tabrook_tests)
  add_executable(tabrook_run_operation ${CMAKE_SOURCE_DIR}/tests/real_faults/run_operation.cpp)
  target_include_directories(tabrook_run_operation PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit
    ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(tabrook_run_operation PRIVATE tabrook_core)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/real_faults/test_*.sh)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME real_fault_${name}
      COMMAND bash ${script} $<TARGET_FILE:tabrook_run_operation>
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(real_fault_${name} PROPERTIES
      SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS real_fault)
  endforeach()
endif()
