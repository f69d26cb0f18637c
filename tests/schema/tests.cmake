tv_test_executable(schema_tests
  schema/sqlscript_test.cpp
  schema/schema_test.cpp
  schema/stockposting_test.cpp
  schema/assignmentprocedures_test.cpp
  schema/assignmentcreation_test.cpp
)
target_link_libraries(schema_tests PRIVATE tv_platform_db)
# The tool is run by the tests that check its exit codes and the demo data.
add_dependencies(schema_tests tarvane-makedb)
