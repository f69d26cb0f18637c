tv_test_executable(common_tests
  common/fieldlookups_test.cpp
  common/existencetests_test.cpp
  common/sqlbuilders_test.cpp
  common/additionalfields_test.cpp
  common/datasetops_test.cpp
  common/messagedialog_test.cpp
  common/progress_test.cpp
  common/lookupcatalogue_test.cpp
  common/lookupvalidation_test.cpp
  common/lookupstrings_test.cpp
  common/listgrid_test.cpp
  common/listconfiguration_test.cpp
  common/masterscreen_test.cpp
  common/recordscreen_test.cpp
  common/subform_test.cpp
  common/lookupdialog_test.cpp
  common/lookupeditors_test.cpp
  common/commontext_test.cpp
  common/screenmenus_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
  common/nullproviders_test.cpp
  common/alertviewer_test.cpp
  common/currencydisplay_test.cpp
)
target_link_libraries(common_tests PRIVATE tv_common)
target_compile_options(common_tests PRIVATE -Wno-missing-field-initializers)
