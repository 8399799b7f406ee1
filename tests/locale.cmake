# The decimal-comma locale that the number-format tests switch to, made once before them in the
# build folder (see support/DecimalComma.h). The tests that use it are listed in
# TARNEL_LOCALE_TESTS (tests/CMakeLists.txt) and require this set-up.
add_test(NAME Setup.DecimalCommaLocale
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/make-locale ${CMAKE_BINARY_DIR}/locale de_DE UTF-8)
set_tests_properties(Setup.DecimalCommaLocale PROPERTIES
  FIXTURES_SETUP DecimalCommaLocale LABELS "unit" TIMEOUT 120)
