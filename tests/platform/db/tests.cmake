tv_test_executable(platform_db_tests
  platform/db/decimal_test.cpp
  platform/db/unitofwork_test.cpp
  platform/db/documentposting_test.cpp
  platform/db/query_test.cpp
  platform/db/transaction_test.cpp
  platform/db/dataset_test.cpp
  platform/db/memtable_test.cpp
  platform/db/verstream_test.cpp
  platform/db/events_test.cpp
  platform/db/services_test.cpp
  platform/db/errorhandler_test.cpp
  platform/db/close_test.cpp
  platform/db/xmldataset_test.cpp
)
target_link_libraries(platform_db_tests PRIVATE tv_platform_db)
