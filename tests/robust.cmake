# Robustness: the long random-input run (see tests/robust/ and the
# "Robustness" section of tests/README.md).
set(ZP_ROBUST_DIR ${CMAKE_SOURCE_DIR}/tests/robust)

add_executable(robust_long_run ${ZP_ROBUST_DIR}/long_run.cpp ${ZP_ROBUST_DIR}/random_player.cpp)
target_compile_options(robust_long_run PRIVATE ${ZP_WARNINGS})
target_link_libraries(robust_long_run PRIVATE zantiple_test_support)
