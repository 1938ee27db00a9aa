# End-to-end runs of the real program under Xvfb (see tests/e2e/e2e.py). The
# picture cases compare the window with the headless runner's pictures
# (zantiple-headless is found beside the program).
foreach(case window fullscreen editor close no_fonts picture picture_renderer covered)
  add_test(NAME e2e_${case}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/e2e/e2e.py ${case} $<TARGET_FILE:zantiple>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_${case} PROPERTIES TIMEOUT 150 LABELS e2e)
endforeach()
