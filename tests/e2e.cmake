# A whole game played through the real window: real X input, screenshots read back.
# Screenshots of the run are kept in the build folder (e2e-screenshots/) to look at.
find_program(TARNEL_PYTHON3 python3 REQUIRED)
add_test(NAME EndToEnd.PlayZoredeThroughTheWindow
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/play_zorede.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots)
# Alone on the machine: it reads frames as they come, so a loaded machine only slows it.
set_tests_properties(EndToEnd.PlayZoredeThroughTheWindow PROPERTIES
  LABELS "e2e" TIMEOUT 600 RUN_SERIAL TRUE)

# Bursts of keys and clicks: the game comes to rest after them, and every move in a burst counts.
add_test(NAME EndToEnd.InputBurstsLeaveNoBacklog
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/input_bursts.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots/bursts)
set_tests_properties(EndToEnd.InputBurstsLeaveNoBacklog PROPERTIES
  LABELS "e2e" TIMEOUT 600 RUN_SERIAL TRUE)

# How to Play with F1, and escape's new board taken back with Ctrl+Z.
add_test(NAME EndToEnd.HelpAndANewBoardTakenBack
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/help_and_take_back.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots/help)
set_tests_properties(EndToEnd.HelpAndANewBoardTakenBack PROPERTIES
  LABELS "e2e" TIMEOUT 600 RUN_SERIAL TRUE)
