tv_test_executable(sales_tests
  sales/deliveries_test.cpp
  sales/deliveryscreen_test.cpp
  sales/deliveryinvoice_test.cpp
  sales/linepricing_test.cpp
  sales/salesorderlines_test.cpp
  sales/salesorderlinesscreen_test.cpp
  sales/salesorders_test.cpp
  core/standins.cpp
  sales/levelproviders.cpp
)
target_link_libraries(sales_tests PRIVATE tv_sales tv_setup)
target_compile_options(sales_tests PRIVATE -Wno-missing-field-initializers)
