# The crash-safety test kills a child that writes the game's files in a tight loop.
add_executable(tarnel_crash_child ${CMAKE_CURRENT_SOURCE_DIR}/crash/CrashChild.cpp)
target_link_libraries(tarnel_crash_child PRIVATE tarnel_game tarnel_resources)
if(TARGET CrashSafety_test)
  # The real game too: the file-system cases that only its launch reaches.
  add_dependencies(CrashSafety_test tarnel_crash_child tarnel)
  target_compile_definitions(CrashSafety_test PRIVATE
    TARNEL_CRASH_CHILD="$<TARGET_FILE:tarnel_crash_child>"
    TARNEL_GAME="$<TARGET_FILE:tarnel>"
    TARNEL_WITH_XVFB="${CMAKE_CURRENT_SOURCE_DIR}/support/with-xvfb")
endif()
