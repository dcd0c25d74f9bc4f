# The benchmark of a list over 4 GiB (bench/huge_list.sh builds and runs it):
# built with the other benchmark programs only, never in ordinary builds.

if(TABROOK_BENCH)
  add_executable(tabrook_bench_huge ${CMAKE_SOURCE_DIR}/bench/huge_list.cpp)
  target_include_directories(tabrook_bench_huge PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit
    ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(tabrook_bench_huge PRIVATE tabrook_core)
endif()
