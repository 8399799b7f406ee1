# The toolkit's own tests drive widgets and windows with Qt Test's key and mouse helpers.
find_package(Qt6 REQUIRED COMPONENTS Test)
foreach(t QtToolkit_test QtToolkit_gltest Play_gltest)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE Qt6::Test)
  endif()
endforeach()
# The launch tests start the game itself.
if(TARGET QtToolkit_gltest)
  add_dependencies(QtToolkit_gltest tarnel)
endif()
