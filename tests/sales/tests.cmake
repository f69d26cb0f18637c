tv_test_executable(sales_tests
  sales/deliveries_test.cpp
  sales/deliveryscreen_test.cpp
  sales/deliveryinvoice_test.cpp
  sales/containers_test.cpp
  sales/picking_test.cpp
  sales/pickprefill_test.cpp
  sales/deliverylines_test.cpp
  sales/deliveryscanning_test.cpp
  sales/linepricing_test.cpp
  sales/salesorderlines_test.cpp
  sales/salesorderlinesscreen_test.cpp
  sales/salesorderlinepages_test.cpp
  sales/salesordermatrices_test.cpp
  sales/salesorders_test.cpp
  sales/screenfit_test.cpp
  sales/salesorderactions_test.cpp
  sales/quoteconversion_test.cpp
  sales/deliveryemail_test.cpp
  sales/salesorderconflict_test.cpp
  sales/linedialogs_addons_test.cpp
  sales/inquiries_p_test.cpp
  sales/inquiries_r_test.cpp
  sales/inquiries_s_test.cpp
  core/standins.cpp
  sales/levelproviders.cpp
  sales/onestepinvoicing_test.cpp
  sales/salesorderbatchentry_test.cpp
)
target_link_libraries(sales_tests PRIVATE tv_sales tv_setup tv_reporting tv_scripting)
target_compile_options(sales_tests PRIVATE -Wno-missing-field-initializers)
# One workstation's pick posting, ended part way by the kill test.
add_executable(tv_pickworker sales/pickworker.cpp)
target_link_libraries(tv_pickworker PRIVATE tv_sales tv_buildpaths Qt6::Widgets)
target_compile_definitions(sales_tests PRIVATE TV_PICKWORKER="$<TARGET_FILE:tv_pickworker>")
add_dependencies(sales_tests tv_pickworker)
