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

# The window on screens too small for it, full screen, and a doubled scale: each on an X server
# of its own size.
foreach(screen 1366x768 1280x720)
  add_test(NAME EndToEnd.TheWindowFitsA${screen}Screen
    COMMAND ${CMAKE_COMMAND} -E env XVFB_SCREEN=${screen}x24
      ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
      ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screens.py fit $<TARGET_FILE:tarnel>
      ${CMAKE_BINARY_DIR}/e2e-screenshots/fit-${screen} --openbox)
  set_tests_properties(EndToEnd.TheWindowFitsA${screen}Screen PROPERTIES
    LABELS "e2e" TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endforeach()
foreach(wm Openbox NoWindowManager)
  set(_flag "")
  if(wm STREQUAL "Openbox")
    set(_flag "--openbox")
  endif()
  add_test(NAME EndToEnd.FullScreenAndBack${wm}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
      ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screens.py fullscreen $<TARGET_FILE:tarnel>
      ${CMAKE_BINARY_DIR}/e2e-screenshots/fullscreen-${wm} ${_flag})
  set_tests_properties(EndToEnd.FullScreenAndBack${wm} PROPERTIES
    LABELS "e2e" TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endforeach()
add_test(NAME EndToEnd.TextScalesWithTheView
  COMMAND ${TARNEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/hidpi_text.py
    ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screens.py
    $<TARGET_FILE:tarnel> ${CMAKE_BINARY_DIR}/e2e-screenshots/text-scale)
set_tests_properties(EndToEnd.TextScalesWithTheView PROPERTIES
  LABELS "e2e" TIMEOUT 600 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)

# How to Play with F1, and escape's new board taken back with Ctrl+Z.
add_test(NAME EndToEnd.HelpAndANewBoardTakenBack
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/help_and_take_back.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots/help)
set_tests_properties(EndToEnd.HelpAndANewBoardTakenBack PROPERTIES
  LABELS "e2e" TIMEOUT 600 RUN_SERIAL TRUE)

# A board size from the command line: a 12 x 10 board on screen, the same in a second run.
add_test(NAME EndToEnd.ABoardSizeFromTheCommandLine
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/board_sizes.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots/sizes)
set_tests_properties(EndToEnd.ABoardSizeFromTheCommandLine PROPERTIES
  LABELS "e2e" TIMEOUT 300 RUN_SERIAL TRUE)

# Game > Reload Rules: an edited rules file read again, its problem in an alert, its board dealt.
add_test(NAME EndToEnd.ReloadRulesReadsTheEditedFile
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/reload_rules.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots/reload)
set_tests_properties(EndToEnd.ReloadRulesReadsTheEditedFile PROPERTIES
  LABELS "e2e" TIMEOUT 300 RUN_SERIAL TRUE)

# Three moves, Ctrl+Q, launched again: the same picture and the moves taken back with Ctrl+Z;
# a saved game cut short gives an alert and a fresh board.
add_test(NAME EndToEnd.TheGameWaitsForThePlayer
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/resume_after_quit.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots/resume)
set_tests_properties(EndToEnd.TheGameWaitsForThePlayer PROPERTIES
  LABELS "e2e" TIMEOUT 600 RUN_SERIAL TRUE)

# A removal in motion: several frames after the space bar, one with Animate Moves off, and the
# same board after both.
add_test(NAME EndToEnd.RemovalsAreSeenInMotion
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/removal_motion.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots/motion)
set_tests_properties(EndToEnd.RemovalsAreSeenInMotion PROPERTIES
  LABELS "e2e" TIMEOUT 300 RUN_SERIAL TRUE)

# The game in German beside the same game in English: the menus, How to Play and the status
# line in German, the Actions title as it was, the same lines on standard output.
# German with its decimal comma: the locale the set-up makes, found through LOCPATH.
add_test(NAME EndToEnd.GermanMenusUnderLanguageDe
  COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${CMAKE_BINARY_DIR}/locale
    ${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb ${TARNEL_PYTHON3}
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/german_menus.py $<TARGET_FILE:tarnel>
    ${CMAKE_BINARY_DIR}/e2e-screenshots/german)
set_tests_properties(EndToEnd.GermanMenusUnderLanguageDe PROPERTIES
  LABELS "e2e" TIMEOUT 300 RUN_SERIAL TRUE FIXTURES_REQUIRED DecimalCommaLocale)
