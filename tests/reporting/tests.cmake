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
)
target_link_libraries(reporting_tests PRIVATE tv_test_crequest tv_reporting)

# The program exports the entry by name.
add_test(NAME reporting_runreport_exported
  COMMAND sh -c "nm -D --defined-only \"$1\" | grep -qw RunReport" sh $<TARGET_FILE:tarvane>)
