tv_test_executable(service_tests
  service/assignmentprofiles_test.cpp
  service/boarddialogs_test.cpp
  service/assignmentroutines_test.cpp
  service/companyassets_test.cpp
  service/activitylist_test.cpp
  core/standins.cpp
  service/levelproviders.cpp
)
target_link_libraries(service_tests PRIVATE tv_service tv_setup tv_reporting)
target_compile_options(service_tests PRIVATE -Wno-missing-field-initializers)
