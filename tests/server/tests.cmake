# The multi-workstation tests on a real Firebird server. A second
# workstation is a process of its own (tv_workstation) that runs the
# program's start-up; every server test holds the lock "fbserver", because
# one of them stops and starts the server.
add_executable(tv_workstation server/workstation.cpp)
target_link_libraries(tv_workstation PRIVATE tv_app)
tv_use_pch(tv_workstation)

add_executable(server_tests server/server_test.cpp server/conflict_test.cpp server/countposting_test.cpp server/receiptlock_test.cpp server/shipmentreceive_test.cpp)
target_link_libraries(server_tests PRIVATE tv_testsupport tv_common tv_purchasing Qt6::Network)
target_precompile_headers(server_tests REUSE_FROM tv_test_pch_obj)
target_compile_definitions(server_tests PRIVATE
  TV_WORKSTATION="$<TARGET_FILE:tv_workstation>"
  TV_MAKEDB="$<TARGET_FILE:tarvane-makedb>"
  TV_TEST_SERVERS_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/test-servers.sh")
add_dependencies(server_tests tv_workstation tarvane-makedb)
gtest_discover_tests(server_tests
  TEST_PREFIX "server_tests."
  NO_PRETTY_VALUES
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES
    LABELS case
    RESOURCE_LOCK fbserver
    FIXTURES_REQUIRED company_template
    ENVIRONMENT "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird"
    TIMEOUT 600)
tv_test_whole(server_tests "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird" RESOURCE_LOCK fbserver)
