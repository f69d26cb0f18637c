tv_test_executable(items_tests
  items/descriptors_test.cpp
  items/itemcosting_test.cpp
  items/itemmaster_test.cpp
  items/itempricing_test.cpp
  items/itemunits_test.cpp
  items/newitemcode_test.cpp
  items/subforms_test.cpp
  items/trackingvalues_test.cpp
  items/propertieshazards_test.cpp
  items/itembatches_test.cpp
  items/itemsites_test.cpp
  items/itemforecast_test.cpp
  items/itemaddonsales_test.cpp
  core/standins.cpp
  items/levelproviders.cpp
)
target_link_libraries(items_tests PRIVATE tv_items tv_setup)
