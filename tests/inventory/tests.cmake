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
  inventory/orderavailability_test.cpp
)
