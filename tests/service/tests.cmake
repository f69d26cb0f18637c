tv_test_executable(service_tests
  service/assignmentprofiles_test.cpp
  service/boarddialogs_test.cpp
  service/assignmentroutines_test.cpp
  service/assignmentboard_test.cpp
  service/assignmentboardfilters_test.cpp
  service/assignmentboardview_test.cpp
  service/boardfixture.cpp
  service/assignmentdialog_test.cpp
  core/standins.cpp
  service/levelproviders.cpp
)
target_link_libraries(service_tests PRIVATE tv_service tv_setup tv_reporting)
target_compile_options(service_tests PRIVATE -Wno-missing-field-initializers)
