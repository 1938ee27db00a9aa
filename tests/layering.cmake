# The layering check (cmake/layers.cmake): over the repository, and over a
# scratch tree with crossings planted, so the check itself cannot go blind.
add_test(NAME layering_includes
  COMMAND ${CMAKE_COMMAND} -DZP_ROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/tests/layering/check.cmake)
add_test(NAME layering_check_finds_planted_includes
  COMMAND ${CMAKE_COMMAND} -DZP_ROOT=${CMAKE_SOURCE_DIR} -DSCRATCH=${CMAKE_BINARY_DIR}/layering-scratch
          -P ${CMAKE_SOURCE_DIR}/tests/layering/self_test.cmake)
set_tests_properties(layering_includes layering_check_finds_planted_includes PROPERTIES LABELS layering)
