tv_test_executable(purchasing_tests
  purchasing/purchaseorderrecords_test.cpp
  core/standins.cpp
  documents/levelproviders.cpp
)
target_link_libraries(purchasing_tests PRIVATE tv_purchasing tv_documents tv_setup)
target_compile_options(purchasing_tests PRIVATE -Wno-missing-field-initializers)
