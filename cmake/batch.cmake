# tabrook-run: the operations of the screens from the command line, on the
# same library; its bash completion; and the manual pages of both programs.
add_executable(tabrook-run src/batch/run_main.cpp)
target_link_libraries(tabrook-run PRIVATE tabrook_core)
install(TARGETS tabrook-run RUNTIME DESTINATION bin)
install(FILES man/tabrook.1 man/tabrook-run.1 DESTINATION share/man/man1)
# Where bash-completion looks for a command's completion when it is first typed.
install(FILES completions/tabrook-run.bash DESTINATION share/bash-completion/completions
        RENAME tabrook-run)
