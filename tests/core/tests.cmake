tv_test_executable(core_tests
  core/commandline_test.cpp
  core/startup_test.cpp
  core/maindm_test.cpp
  core/shutdown_test.cpp
  core/settings_test.cpp
)
target_link_libraries(core_tests PRIVATE tv_app)
