tv_test_executable(common_tests
  common/fieldlookups_test.cpp
  common/gridoutputs_test.cpp
  common/simpleinquiry_test.cpp
  common/draglist_test.cpp
  common/outputlayoutprompt_test.cpp
  common/querybuilder_test.cpp
  common/existencetests_test.cpp
  common/sqlbuilders_test.cpp
  common/additionalfields_test.cpp
  common/datasetops_test.cpp
  common/messagedialog_test.cpp
  common/progress_test.cpp
  common/lookupcatalogue_test.cpp
  common/lookupvalidation_test.cpp
  common/lookupstrings_test.cpp
  common/fieldtags_test.cpp
  common/valuelists_test.cpp
  common/screenutils_test.cpp
  common/screenparameters_test.cpp
  common/checkcombos_test.cpp
  common/listgrid_test.cpp
  common/searchindex_test.cpp
  common/listconfiguration_test.cpp
  common/listconfig_test.cpp
  common/masterscreen_test.cpp
  common/recordscreen_test.cpp
  common/announcements_test.cpp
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
  common/quantitytext_test.cpp
  common/desktop_test.cpp
  common/workflow_test.cpp
  common/inquirypanel_test.cpp
  common/htmlmailview_test.cpp
)
target_link_libraries(common_tests PRIVATE tv_common PkgConfig::HTTPLIB ZLIB::ZLIB)
target_compile_options(common_tests PRIVATE -Wno-missing-field-initializers)
# The web server's header stays out of the other tests' batch.
set_source_files_properties(common/htmlmailview_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
