tv_test_executable(purchasing_tests
  purchasing/purchaseorderrecords_test.cpp
  purchasing/purchaseorderrules_test.cpp
  purchasing/purchaseorders_test.cpp
  purchasing/allocations_test.cpp
  purchasing/invoiceallocations_test.cpp
  purchasing/purchaselines_test.cpp
  purchasing/purchasereceipts_test.cpp
  purchasing/purchaselinetabs_test.cpp
  purchasing/receiptscreen_test.cpp
  purchasing/supplierinvoicerecords_test.cpp
  purchasing/supplierinvoicing_test.cpp
  purchasing/shipments_test.cpp
  purchasing/shipmentscreen_test.cpp
  purchasing/shipmentallocations_test.cpp
  purchasing/supplierunits_test.cpp
  purchasing/receiptmatching_test.cpp
  purchasing/serialimport_test.cpp
  purchasing/purchaseproperties_test.cpp
  purchasing/polinetools_test.cpp
  core/standins.cpp
  purchasing/levelproviders.cpp
)
# The scripting subsystem answers the screen's script reads in the cases
# that say so.
target_link_libraries(purchasing_tests PRIVATE tv_purchasing tv_documents tv_setup tv_scripting)
target_compile_options(purchasing_tests PRIVATE -Wno-missing-field-initializers)
