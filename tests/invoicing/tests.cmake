tv_test_executable(invoicing_tests
  invoicing/invoicerecords_test.cpp
  invoicing/numbering_test.cpp
  invoicing/invoicedocument_test.cpp
  invoicing/invoicerun_test.cpp
  invoicing/jobinvoicelines_test.cpp
  invoicing/paymenttriggers_test.cpp
  invoicing/deposittriggers_test.cpp
  invoicing/paymentapplication_test.cpp
  invoicing/customerpayments_test.cpp
  invoicing/customerdeposits_test.cpp
  invoicing/bankdeposits_test.cpp
  invoicing/batchinvoicing_test.cpp
  invoicing/invoicelines_test.cpp
  invoicing/newinvoice_test.cpp
  invoicing/invoicelinespage_test.cpp
  invoicing/salescredits_test.cpp
  invoicing/contracts_test.cpp
  invoicing/recurringinvoicing_test.cpp
  invoicing/accountinglink_test.cpp
  invoicing/acclinksim_test.cpp
  invoicing/financialrows_test.cpp
  invoicing/costcentres_test.cpp
  invoicing/currencycodes_test.cpp
  invoicing/mappingmatrix_test.cpp
  invoicing/budgets_test.cpp
  invoicing/taxcodechange_test.cpp
  invoicing/valuations_test.cpp
  invoicing/aging_test.cpp
  invoicing/batchprinting_test.cpp
  core/standins.cpp
  documents/levelproviders.cpp
)
target_link_libraries(invoicing_tests PRIVATE tv_invoicing tv_documents tv_setup)
target_compile_options(invoicing_tests PRIVATE -Wno-missing-field-initializers)
target_compile_definitions(invoicing_tests PRIVATE TV_ACCLINKSIM="$<TARGET_FILE:tarvane-acclinksim>")
add_dependencies(invoicing_tests tarvane-acclinksim)
