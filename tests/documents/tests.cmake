tv_test_executable(documents_tests
  documents/document_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
)
target_link_libraries(documents_tests PRIVATE tv_documents)
target_compile_options(documents_tests PRIVATE -Wno-missing-field-initializers)
