# Fuzzing. The targets in tests/fuzz are compiled into the unit tests, which
# replay the committed inputs (tests/fuzz/corpus and tests/fuzz/regressions)
# in every build. With clang, each target also becomes a libFuzzer binary
# fuzz_<name>, built over its own copy of the core library instrumented for
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer; scripts/fuzz.sh
# builds and runs them.

set(TABROOK_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)
set(TABROOK_FUZZ_TARGET_NAMES
  record_reader delimited byte_values replace_in_field phone divide settings items help_file)
set(TABROOK_FUZZ_FUNCTIONS
  FuzzRecordReader FuzzDelimited FuzzByteValues FuzzReplaceInField FuzzPhone FuzzDivide
  FuzzSettings FuzzItems FuzzHelpFile)
set(TABROOK_FUZZ_SOURCES)
foreach(name ${TABROOK_FUZZ_TARGET_NAMES})
  list(APPEND TABROOK_FUZZ_SOURCES ${TABROOK_FUZZ_DIR}/${name}_fuzz.cpp)
endforeach()

option(TABROOK_FUZZ "Build the libFuzzer binaries (clang only)" ON)
if(TABROOK_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(TABROOK_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_library(tabrook_fuzz_core STATIC EXCLUDE_FROM_ALL ${CORE_SOURCES})
  target_include_directories(tabrook_fuzz_core PUBLIC src ${CURSES_INCLUDE_DIRS})
  target_compile_definitions(tabrook_fuzz_core PUBLIC
    TABROOK_VERSION="${PROJECT_VERSION}" TABROOK_HELP_INSTALL_DIR="")
  target_compile_options(tabrook_fuzz_core PUBLIC ${TABROOK_FUZZ_FLAGS})
  target_link_libraries(tabrook_fuzz_core PUBLIC ${CURSES_LIBRARIES})

  add_custom_target(tabrook_fuzzers)
  foreach(name function IN ZIP_LISTS TABROOK_FUZZ_TARGET_NAMES TABROOK_FUZZ_FUNCTIONS)
    add_executable(fuzz_${name} EXCLUDE_FROM_ALL
      ${TABROOK_FUZZ_DIR}/fuzz_main.cpp ${TABROOK_FUZZ_DIR}/${name}_fuzz.cpp)
    target_compile_definitions(fuzz_${name} PRIVATE TABROOK_FUZZ_TARGET=${function})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(fuzz_${name} PRIVATE tabrook_fuzz_core)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(tabrook_fuzzers fuzz_${name})
  endforeach()
endif()

# The replay of the committed inputs joins the unit tests.
if(TARGET tabrook_tests)
  target_sources(tabrook_tests PRIVATE ${TABROOK_FUZZ_SOURCES}
    ${TABROOK_FUZZ_DIR}/fuzz_targets.cpp ${TABROOK_FUZZ_DIR}/replay_test.cpp)
  target_compile_definitions(tabrook_tests PRIVATE TABROOK_FUZZ_INPUTS="${TABROOK_FUZZ_DIR}")
endif()
