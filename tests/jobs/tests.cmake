tv_test_executable(jobs_tests
  jobs/joborders_test.cpp
  jobs/joblines_test.cpp
  jobs/jobtasks_test.cpp
  jobs/jobtasksscreen_test.cpp
  jobs/calendarbooking_test.cpp
  jobs/calendarfixture.cpp
  jobs/jobcalendar_test.cpp
  jobs/jobbooking_test.cpp
  jobs/joborderresources_test.cpp
  jobs/jobcreation_test.cpp
  jobs/jobmaking_test.cpp
  jobs/jobissues_test.cpp
  jobs/jobinvoice_test.cpp
  jobs/jobinvoicecredits_test.cpp
  jobs/jobpendinginvoices_test.cpp
  jobs/ownerproperties_test.cpp
  jobs/jobhazards_test.cpp
  jobs/assettracking_test.cpp
  jobs/projects_test.cpp
  documents/linedialogs_freight_test.cpp
  jobs/linedialogs_sources_entry_test.cpp
  jobs/linedialogs_addons_test.cpp
  jobs/calendarsettings_test.cpp
  jobs/jobcalendarview_test.cpp
  core/standins.cpp
  jobs/levelproviders.cpp
  jobs/jobquotes_test.cpp
  jobs/projectbudgets_test.cpp
  jobs/taskbills_test.cpp
  jobs/jobtemplates_test.cpp
  jobs/batchtemplates_test.cpp
  jobs/jobbatchbar_test.cpp
  jobs/jobactualmove_test.cpp
  jobs/jobcontents_test.cpp
  jobs/joblineattributes_test.cpp
  jobs/jobtouchpad_test.cpp
  jobs/jobbudgets_test.cpp
  jobs/jobcopy_test.cpp
  jobs/orderclosing_test.cpp
  jobs/jobspeedentry_test.cpp
  jobs/jobvalues_test.cpp
  jobs/jobactualissues_test.cpp
  jobs/jobissuebatchposting_test.cpp
)
target_link_libraries(jobs_tests PRIVATE tv_jobs tv_sales tv_setup tv_reporting tv_scripting)
target_compile_options(jobs_tests PRIVATE -Wno-missing-field-initializers)
# The calendar's two-workstation case makes its company on the test server.
target_compile_definitions(jobs_tests PRIVATE TV_MAKEDB="$<TARGET_FILE:tarvane-makedb>")
add_dependencies(jobs_tests tarvane-makedb)
