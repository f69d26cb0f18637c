# One workstation's batch line run, ended part way by the kill test.
add_executable(tv_batchworker documents/batchworker.cpp)
target_link_libraries(tv_batchworker PRIVATE tv_documents tv_buildpaths Qt6::Widgets)

tv_test_executable(documents_tests
  documents/document_test.cpp
  documents/documentservices_test.cpp
  documents/numbering_test.cpp
  documents/jobtasks_test.cpp
  documents/speedentry_test.cpp
  documents/pickers_test.cpp
  documents/screenroutines_test.cpp
  documents/kitsets_test.cpp
  documents/lists_test.cpp
  documents/orderlines_test.cpp
  documents/ordercreation_test.cpp
  documents/timesheets_test.cpp
  documents/planningrun_test.cpp
  documents/orderimport_test.cpp
  documents/linebills_test.cpp
  documents/jobvalues_test.cpp
  documents/batchlines_test.cpp
  documents/partyreads_test.cpp
  documents/creditstatus_test.cpp
  documents/deliveryops_test.cpp
  documents/issuetargets_test.cpp
  documents/inventoryselection_test.cpp
  documents/additionalfields_test.cpp
  documents/documentscreen_test.cpp
  documents/linedialogs_qtybreak_test.cpp
  documents/linedialogs_sources_test.cpp
  documents/linedialogs_addons_test.cpp
  documents/matrices_test.cpp
  documents/sharedroutines_test.cpp
  core/standins.cpp
  documents/levelproviders.cpp
  documents/posroutines_test.cpp
  documents/batchentry_test.cpp
)
# The shared routines' test reaches the purchasing and sales callers too.
target_link_libraries(documents_tests PRIVATE tv_documents tv_setup tv_purchasing tv_sales)
target_compile_options(documents_tests PRIVATE -Wno-missing-field-initializers)
target_compile_definitions(documents_tests PRIVATE TV_BATCHWORKER="$<TARGET_FILE:tv_batchworker>")
add_dependencies(documents_tests tv_batchworker)
