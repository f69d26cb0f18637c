tv_test_executable(setup_tests
  setup/typeseditor_test.cpp
  setup/users_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
)
target_link_libraries(setup_tests PRIVATE tv_setup)
