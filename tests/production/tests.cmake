tv_test_executable(production_tests
  production/production_test.cpp
  production/assemblyorders_test.cpp
  production/assemblycapabilities_test.cpp
  production/configuredbom_test.cpp
  production/whereused_test.cpp
  production/bomfeatures_test.cpp
  production/assemblylinesources_test.cpp
  production/assemblyspeedentry_test.cpp
  production/assemblyoutputs_test.cpp
  production/assemblyissues_test.cpp
  core/standins.cpp
  production/levelproviders.cpp
  production/assemblyclosing_test.cpp
  production/assemblyissuescreen_test.cpp
  production/assemblybatches_test.cpp
  production/timesheetrules_test.cpp
  production/timesheetposting_test.cpp
  production/timesheets_test.cpp
)
target_link_libraries(production_tests PRIVATE tv_production tv_jobs tv_sales tv_setup tv_reporting)
target_compile_options(production_tests PRIVATE -Wno-missing-field-initializers)
