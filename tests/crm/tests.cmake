tv_test_executable(crm_tests
  crm/customermaster_test.cpp
  crm/customerdialogs_test.cpp
  crm/customerrecord_test.cpp
  crm/employeemaster_test.cpp
  crm/contactmaster_test.cpp
  crm/suppliermaster_test.cpp
  crm/partyscreens_test.cpp
  crm/attachments_test.cpp
  crm/historynotes_test.cpp
  crm/images_test.cpp
  crm/smallmasters_test.cpp
  crm/hierarchies_test.cpp
  crm/suppliercontracts_test.cpp
  core/standins.cpp
  crm/levelproviders.cpp
)
target_link_libraries(crm_tests PRIVATE tv_crm tv_items tv_setup tv_reporting)
