# The installed layout: the build installed into a temporary prefix, its files checked in place
# and by the desktop's own validators.
find_program(TARNEL_PYTHON3 python3 REQUIRED)
foreach(check layout desktop mime metainfo manpage)
  add_test(NAME Install.${check}
    COMMAND ${TARNEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/install/check_install.py ${check}
      ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${TARNEL_APP_ID})
  set_tests_properties(Install.${check} PROPERTIES LABELS "install" TIMEOUT 120)
endforeach()
