tv_test_executable(schema_tests
  schema/sqlscript_test.cpp
  schema/schema_test.cpp
  schema/stockposting_test.cpp
  schema/assignmentprocedures_test.cpp
  schema/assignmentcreation_test.cpp
  schema/jobcalendar_db_test.cpp
)
target_link_libraries(schema_tests PRIVATE tv_platform_db)
# The tool is run by the tests that check its exit codes and the demo data.
add_dependencies(schema_tests tarvane-makedb)
# The events case makes its company on the test server with the tool when it
# may not copy the template there.
target_compile_definitions(schema_tests PRIVATE TV_MAKEDB="$<TARGET_FILE:tarvane-makedb>")
