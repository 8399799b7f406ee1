# Sanitizer builds: the programs that open an OpenGL context keep Mesa's driver loaded until
# they exit, so that LeakSanitizer judges the driver's memory while it can still see it
# (tests/sanitizer/KeepGLDriverLoaded.cpp says why). Leaks that remain inside system libraries
# are listed in tests/sanitizer/lsan.supp, which scripts/test hands to LeakSanitizer.
if(TARNEL_SANITIZE)
  set(_pin ${CMAKE_CURRENT_SOURCE_DIR}/sanitizer/KeepGLDriverLoaded.cpp)
  foreach(src IN LISTS _gl_tests)
    get_filename_component(name ${src} NAME_WE)
    target_sources(${name} PRIVATE ${_pin})
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  endforeach()
  # The game itself, which the end-to-end tests start.
  target_sources(tarnel PRIVATE ${_pin})
  target_link_libraries(tarnel PRIVATE ${CMAKE_DL_LIBS})
endif()
