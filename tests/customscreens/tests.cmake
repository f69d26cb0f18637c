# The custom data screen and the edit view's script host on fresh company
# copies: their engines, registrations, events and the functions they share
# with the general host; the import and export wizards and their engines.
tv_test_executable(customscreens_tests
  customscreens/datascreen_test.cpp
  customscreens/datascreenfunctions_test.cpp
  customscreens/editviewhost_test.cpp
  customscreens/exportwizard_test.cpp
  customscreens/editviewsql_test.cpp
  customscreens/importwizard_test.cpp
  customscreens/editview_test.cpp
  customscreens/editviewevents_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
  customscreens/screendocuments_test.cpp
  customscreens/editviewlayout_test.cpp
  customscreens/screenquestions_test.cpp
)
# The import tests build hostile workbook packages with libzip.
pkg_check_modules(LIBZIP_TESTS REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(customscreens_tests PRIVATE tv_app PkgConfig::HTTPLIB PkgConfig::LIBZIP_TESTS)
# The two-workstation case makes its company on the test server.
target_compile_definitions(customscreens_tests PRIVATE TV_MAKEDB="$<TARGET_FILE:tarvane-makedb>")
