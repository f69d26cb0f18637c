# The custom data screen and the edit view's script host on fresh company
# copies: their engines, registrations, events and the functions they share
# with the general host; the export wizard and its engines.
tv_test_executable(customscreens_tests
  customscreens/datascreen_test.cpp
  customscreens/datascreenfunctions_test.cpp
  customscreens/editviewhost_test.cpp
  customscreens/exportwizard_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(customscreens_tests PRIVATE tv_app PkgConfig::HTTPLIB)
