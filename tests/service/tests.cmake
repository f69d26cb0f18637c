tv_test_executable(service_tests
  service/assignmentprofiles_test.cpp
  service/boarddialogs_test.cpp
  service/assignmentroutines_test.cpp
  service/assignmentboard_test.cpp
  service/assignmentboardfilters_test.cpp
  service/assignmentboardview_test.cpp
  service/boardfixture.cpp
  service/assignmentdialog_test.cpp
  service/barchecks_test.cpp
  service/assignmentboardpanel_test.cpp
  service/serviceorders_test.cpp
  service/serviceconfirmations_test.cpp
  service/servicemasters_test.cpp
  service/warrantylist_test.cpp
  service/capabilities_test.cpp
  service/employeecostmatrix_test.cpp
  service/assignmentloading_test.cpp
  service/companyassets_test.cpp
  service/activitylist_test.cpp
  core/standins.cpp
  service/levelproviders.cpp
  service/checklists_test.cpp
  service/inquirycopy_test.cpp
  service/inquirybody_test.cpp
  service/contentpacks_test.cpp
  service/styletemplates_test.cpp
  service/inquirypacks_test.cpp
  service/emailformerrors_test.cpp
  service/devicelayout_test.cpp
  service/standalonesolutions_test.cpp
  service/apisettings_test.cpp
  service/employeelocations_test.cpp
  service/mobilitysettings_test.cpp
)
target_link_libraries(service_tests PRIVATE tv_service tv_setup tv_reporting tv_jobs tv_crm)
# The locations map runs in the web engine against loopback servers.
target_link_libraries(service_tests PRIVATE tv_platform_browser PkgConfig::HTTPLIB ZLIB::ZLIB)
target_compile_options(service_tests PRIVATE -Wno-missing-field-initializers)
# The API stub's HTTPS server (the web server's header, built with OpenSSL)
# stays out of the other tests' batch.
target_link_libraries(service_tests PRIVATE PkgConfig::HTTPLIB ZLIB::ZLIB)
set_source_files_properties(service/standalonesolutions_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
