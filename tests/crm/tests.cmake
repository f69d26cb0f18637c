tv_test_executable(crm_tests
  crm/customermaster_test.cpp
  crm/customerdialogs_test.cpp
  crm/customerstats_test.cpp
  crm/customerrecord_test.cpp
  crm/employeemaster_test.cpp
  crm/contactmaster_test.cpp
  crm/suppliermaster_test.cpp
  crm/partyscreens_test.cpp
  crm/partyproperties_test.cpp
  crm/customermobility_test.cpp
  crm/attachments_test.cpp
  crm/historynotes_test.cpp
  crm/images_test.cpp
  crm/customerlists_test.cpp
  crm/hazards_test.cpp
  crm/statements_test.cpp
  crm/smallmasters_test.cpp
  crm/hierarchies_test.cpp
  crm/suppliercontracts_test.cpp
  crm/assetscreens_test.cpp
  crm/assetreadings_test.cpp
  core/standins.cpp
  crm/levelproviders.cpp
  crm/customerassets_test.cpp
  crm/assetcreation_test.cpp
  crm/callactions_test.cpp
  crm/callcentre_test.cpp
  crm/calldatabase_test.cpp
  crm/datasheetdatabase_test.cpp
  crm/datasheets_test.cpp
  crm/activitycentredb_test.cpp
  crm/activitybalances_test.cpp
  crm/activitycentre_test.cpp
  crm/activitykpis_test.cpp
  crm/activitylist_test.cpp
  crm/activityseeds_test.cpp
  crm/activitypreview_test.cpp
  crm/activityactions_test.cpp
  crm/htmlviewer_test.cpp
  crm/companyemail_test.cpp
  crm/calendar_test.cpp
  crm/assignemail_test.cpp
  crm/activityemail_test.cpp
  crm/activitycompose_test.cpp
  common/eventeditor_test.cpp
)
target_link_libraries(crm_tests PRIVATE tv_crm tv_items tv_setup tv_reporting)
# The web server's header and the e-mail page's fixture names stay out of
# the other tests' batch.
target_link_libraries(crm_tests PRIVATE PkgConfig::HTTPLIB ZLIB::ZLIB)
set_source_files_properties(crm/activityemail_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
