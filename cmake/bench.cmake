# The benchmark programs (bench/run.sh builds and uses them): the list
# generator, the floor's flushed copy, the same copy the way a run moves
# its bytes, AutoSize's pass against a parallel read, and the interactive
# runs on the scripted console. Off by default, so that ordinary builds and CI do not
# build them.

option(TABROOK_BENCH "Build the benchmark programs" OFF)

if(TABROOK_BENCH)
  add_executable(tabrook_gen_list ${CMAKE_SOURCE_DIR}/bench/gen_list.cpp)
  add_executable(tabrook_bench_floor ${CMAKE_SOURCE_DIR}/bench/floor_copy.cpp)
  add_executable(tabrook_bench_pipeline ${CMAKE_SOURCE_DIR}/bench/pipeline_floor.cpp)
  find_package(Threads REQUIRED)
  target_link_libraries(tabrook_bench_pipeline PRIVATE tabrook_core Threads::Threads)

  add_executable(tabrook_bench_autosize ${CMAKE_SOURCE_DIR}/bench/autosize_pass.cpp)
  target_link_libraries(tabrook_bench_autosize PRIVATE tabrook_core Threads::Threads)

  add_executable(tabrook_bench_screens ${CMAKE_SOURCE_DIR}/bench/screen_runs.cpp)
  target_include_directories(tabrook_bench_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(tabrook_bench_screens PRIVATE tabrook_core)
  add_dependencies(tabrook_bench_screens tabrook_help)
endif()
