# A caller of another maker, in C: fills the exported report request and
# calls the entry (its own library: the tests' precompiled header is C++).
add_library(tv_test_crequest STATIC reporting/crequest.c)
target_include_directories(tv_test_crequest PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tv_test_crequest PUBLIC tv_reporting)

tv_test_executable(reporting_tests
  reporting/grammar_test.cpp
  reporting/outputs_test.cpp
  reporting/request_test.cpp
  reporting/printoptions_test.cpp
  reporting/utilities_test.cpp
  reporting/serialreader_test.cpp
  reporting/runner_test.cpp
  reporting/runnerpreview_test.cpp
  reporting/runnercancel_test.cpp
  reporting/layoutstorage_test.cpp
  reporting/runoutput_test.cpp
  reporting/outputlisting_test.cpp
  reporting/emailroutines_test.cpp
  reporting/htmlrendering_test.cpp
  reporting/xmlimport_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
  reporting/xmlexport_test.cpp
  reporting/schedule_test.cpp
  reporting/servicesheets_test.cpp
  reporting/viewers_test.cpp
  reporting/worksheet_test.cpp
  reporting/analysis_test.cpp
  reporting/ports_test.cpp
  reporting/templatecopies_test.cpp
  reporting/newdataoutput_test.cpp
)
target_link_libraries(reporting_tests PRIVATE tv_test_crequest tv_reporting)

# The reports and views developer and its definition files.
tv_test_executable(developer_tests
  reporting/developer_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
)
target_link_libraries(developer_tests PRIVATE tv_reporting)

# The program exports the entry by name.
add_test(NAME reporting_runreport_exported
  COMMAND sh -c "nm -D --defined-only \"$1\" | grep -qw RunReport" sh $<TARGET_FILE:tarvane>)

# The output queue worked off as the queue workstation does it, against the
# test SMTP sink and mailboxes of scripts/test-servers.sh (their lock held).
add_executable(queue_tests
  reporting/queue_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
)
target_link_libraries(queue_tests PRIVATE tv_testsupport tv_reporting)
# One case runs the program itself as the queue workstation.
target_compile_definitions(queue_tests PRIVATE TV_TARVANE="$<TARGET_FILE:tarvane>")
add_dependencies(queue_tests tarvane)
target_precompile_headers(queue_tests REUSE_FROM tv_test_pch_obj)
gtest_discover_tests(queue_tests
  TEST_PREFIX "queue_tests."
  NO_PRETTY_VALUES
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES
    LABELS case
    RESOURCE_LOCK mailservers
    FIXTURES_REQUIRED company_template
    ENVIRONMENT "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird"
    TIMEOUT 600)
tv_test_whole(queue_tests "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird" RESOURCE_LOCK mailservers)
