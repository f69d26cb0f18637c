tv_test_executable(inventory_tests
  inventory/availability_test.cpp
  inventory/projection_test.cpp
  core/standins.cpp
  inventory/levelproviders.cpp
)
target_link_libraries(inventory_tests PRIVATE tv_inventory tv_setup)
target_compile_options(inventory_tests PRIVATE -Wno-missing-field-initializers)
target_sources(inventory_tests PRIVATE
  inventory/stockpath_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/adjustmentscreen_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/transferpost_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/transferscreen_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/requiredorders_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/orderrequirements_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/inventorycount_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/locations_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/requiredordergeneration_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/replenishment_db_test.cpp
  inventory/replenishment_results_test.cpp
  inventory/itemdailyforecast_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/replenishment_dialog_test.cpp
  inventory/inventorytemplates_test.cpp
  inventory/locationrestock_test.cpp
  inventory/inventorychange_test.cpp
  inventory/quicktransfer_test.cpp
  inventory/orderavailability_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/scheduling_db_test.cpp
  inventory/loadingboard_test.cpp
  inventory/schedulingboard_test.cpp
  inventory/schedulingdefinition_test.cpp
)
target_sources(inventory_tests PRIVATE
  inventory/worktimes_test.cpp
)
