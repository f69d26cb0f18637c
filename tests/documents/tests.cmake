tv_test_executable(documents_tests
  documents/document_test.cpp
  documents/documentservices_test.cpp
  documents/numbering_test.cpp
  documents/jobtasks_test.cpp
  documents/speedentry_test.cpp
  documents/pickers_test.cpp
  documents/screenroutines_test.cpp
  documents/orderlines_test.cpp
  documents/jobvalues_test.cpp
  documents/batchlines_test.cpp
  core/standins.cpp
  documents/levelproviders.cpp
)
target_link_libraries(documents_tests PRIVATE tv_documents tv_setup)
target_compile_options(documents_tests PRIVATE -Wno-missing-field-initializers)
