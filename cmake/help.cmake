# The help file TABROK.HLP, compiled from the topic sources in help/topics
# by a small build tool that shares the program's encoder, placed beside the
# tabrook binary and installed where the program looks for it last.

add_executable(tabrook_helpc
  ${CMAKE_SOURCE_DIR}/tools-build/helpc/main.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/help_file.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/help_source.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/cp437.cpp)
target_include_directories(tabrook_helpc PRIVATE ${CMAKE_SOURCE_DIR}/src)

file(GLOB TABROOK_HELP_TOPICS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/topics/*.txt)

get_target_property(TABROOK_HELP_DIR tabrook RUNTIME_OUTPUT_DIRECTORY)
if(NOT TABROOK_HELP_DIR)
  set(TABROOK_HELP_DIR ${CMAKE_CURRENT_BINARY_DIR})
endif()
set(TABROOK_HELP_FILE ${TABROOK_HELP_DIR}/TABROK.HLP)

add_custom_command(
  OUTPUT ${TABROOK_HELP_FILE}
  COMMAND tabrook_helpc ${TABROOK_HELP_FILE} ${TABROOK_HELP_TOPICS}
  DEPENDS tabrook_helpc ${TABROOK_HELP_TOPICS}
  COMMENT "Compiling the help file TABROK.HLP"
  VERBATIM)
add_custom_target(tabrook_help ALL DEPENDS ${TABROOK_HELP_FILE})
add_dependencies(tabrook tabrook_help)

install(FILES ${TABROOK_HELP_FILE} DESTINATION share/tabrook)

