# Robustness (tests/robust/; the "Robustness" section of tests/README.md):
# the board seeds through the game, long random-input runs, the replay of a
# run through zantiple-headless, and the board-file fuzz target. The fuzz
# target (clang, libFuzzer) and the memory run (UBSan only) need their own
# instrumentation, so tests/robust/variants builds them beside this build.
set(ZP_ROBUST_DIR ${CMAKE_SOURCE_DIR}/tests/robust)
set(ZP_ROBUST_ENV "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")

# --- in this build (AddressSanitizer and UBSan when ZP_SANITIZE is on)
add_executable(test_robust ${ZP_ROBUST_DIR}/test_board_corpus.cpp ${ZP_ROBUST_DIR}/board_case.cpp
               ${ZP_ROBUST_DIR}/random_player.cpp)
target_compile_options(test_robust PRIVATE ${ZP_WARNINGS})
target_link_libraries(test_robust PRIVATE zantiple_test_support GTest::gtest_main)
# One variable only: gtest_discover_tests splits a property's value at
# semicolons (the seeds run offscreen, where the video driver plays no part).
gtest_discover_tests(test_robust DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT SDL_AUDIODRIVER=dummy LABELS robust)

add_executable(robust_long_run ${ZP_ROBUST_DIR}/long_run.cpp ${ZP_ROBUST_DIR}/random_player.cpp)
target_compile_options(robust_long_run PRIVATE ${ZP_WARNINGS})
target_link_libraries(robust_long_run PRIVATE zantiple_test_support)

# Two seeds side by side: memory errors over every screen.
foreach(seed 1 2)
  add_test(NAME robust_long_run_seed${seed}
    COMMAND robust_long_run --frames 40000 --seed ${seed} --progress 10000)
  set_tests_properties(robust_long_run_seed${seed} PROPERTIES
    TIMEOUT 600 ENVIRONMENT "${ZP_ROBUST_ENV}" LABELS robust)
endforeach()

add_test(NAME robust_replay
  COMMAND /usr/bin/python3 ${ZP_ROBUST_DIR}/replay_check.py $<TARGET_FILE:robust_long_run>
          $<TARGET_FILE:zantiple-headless> ${CMAKE_SOURCE_DIR} 6000 7)
set_tests_properties(robust_replay PROPERTIES TIMEOUT 300 ENVIRONMENT "${ZP_ROBUST_ENV}" LABELS robust)

# --- beside this build
include(ExternalProject)

ExternalProject_Add(robust_memory_build
  SOURCE_DIR ${ZP_ROBUST_DIR}/variants
  BINARY_DIR ${CMAKE_BINARY_DIR}/robust-memory
  CMAKE_ARGS -DZP_ROOT=${CMAKE_SOURCE_DIR} -DZP_WERROR=${ZP_WERROR} -DZP_VARIANT=memory -DCMAKE_BUILD_TYPE=
             -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
add_test(NAME robust_long_run_memory
  COMMAND ${CMAKE_BINARY_DIR}/robust-memory/robust_long_run --frames 100000 --seed 3 --expect-coverage
          --progress 10000)
set_tests_properties(robust_long_run_memory PROPERTIES
  TIMEOUT 900 ENVIRONMENT "${ZP_ROBUST_ENV}" LABELS robust)

find_program(ZP_CLANG NAMES clang clang-14)
find_program(ZP_CLANGXX NAMES clang++ clang++-14)
set(ZP_LIBFUZZER OFF)
if(ZP_CLANG AND ZP_CLANGXX)
  set(probe ${CMAKE_BINARY_DIR}/robust-fuzz-probe)
  file(WRITE ${probe}.cpp "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${ZP_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe}.cpp -o ${probe}
                  RESULT_VARIABLE probe_status OUTPUT_QUIET ERROR_QUIET)
  if(probe_status EQUAL 0)
    set(ZP_LIBFUZZER ON)
  endif()
endif()
if(ZP_LIBFUZZER)
  ExternalProject_Add(robust_fuzz_build
    SOURCE_DIR ${ZP_ROBUST_DIR}/variants
    BINARY_DIR ${CMAKE_BINARY_DIR}/robust-fuzz
    CMAKE_ARGS -DZP_ROOT=${CMAKE_SOURCE_DIR} -DZP_WERROR=${ZP_WERROR} -DZP_VARIANT=fuzz -DCMAKE_BUILD_TYPE=
               -DCMAKE_C_COMPILER=${ZP_CLANG} -DCMAKE_CXX_COMPILER=${ZP_CLANGXX}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  add_test(NAME robust_fuzz_boards
    COMMAND ${ZP_ROBUST_DIR}/run_fuzz.sh ${CMAKE_BINARY_DIR}/robust-fuzz/fuzz_board 60
            ${CMAKE_BINARY_DIR}/robust-fuzz-run)
  set_tests_properties(robust_fuzz_boards PROPERTIES
    TIMEOUT 400 ENVIRONMENT "${ZP_ROBUST_ENV};ZP_FUZZ_FRESH=1" LABELS robust)
else()
  message(WARNING "clang with libFuzzer not found (packages clang, libclang-rt-14-dev): "
                  "no board-file fuzz run; the seeds still run in test_robust")
endif()
