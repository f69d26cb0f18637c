tv_test_executable(setup_tests
  setup/typeseditor_test.cpp
  setup/typevalidation_test.cpp
  setup/typelifecycle_test.cpp
  setup/users_test.cpp
  setup/typecatalogue_test.cpp
  setup/customize_test.cpp
  setup/companies_test.cpp
  setup/copydatabase_test.cpp
  setup/systemsettings_test.cpp
  setup/smalldialogs_test.cpp
  setup/alertmaster_test.cpp
  setup/queuemail_test.cpp
  setup/userinfo_test.cpp
  setup/userdeftables_test.cpp
  setup/frmuserdeftables_test.cpp
  setup/globalchange_test.cpp
  setup/requiredlookupfields_test.cpp
  setup/dashboards_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
)
target_link_libraries(setup_tests PRIVATE tv_setup)
# The output services the Types editor asks for report criteria and HTML sections.
target_link_libraries(setup_tests PRIVATE tv_reporting)
target_compile_definitions(setup_tests PRIVATE TV_CATALOGUE_EXPECTED="${CMAKE_CURRENT_LIST_DIR}/typeseditor/catalogue_expected.md")
target_link_libraries(setup_tests PRIVATE PkgConfig::SODIUM)
