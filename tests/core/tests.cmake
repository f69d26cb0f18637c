tv_test_executable(core_tests
  core/commandline_test.cpp
  core/startup_test.cpp
  core/maindm_test.cpp
  core/shutdown_test.cpp
  core/settings_test.cpp
  core/companychoice_test.cpp
  core/systemsettings_test.cpp
  core/workstation_test.cpp
  core/login_test.cpp
  core/dberrorhandler_test.cpp
  core/actions_test.cpp
  core/frmmain_test.cpp
  core/standins.cpp
  core/levelproviders.cpp
  core/nullproviders_test.cpp
)
target_link_libraries(core_tests PRIVATE tv_core)
