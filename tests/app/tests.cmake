tv_test_executable(program_tests
  app/wiring_test.cpp
  app/poslogin_test.cpp
  app/subsystems_test.cpp
  app/usersettings_test.cpp
  app/exit_test.cpp
  app/desktoplogin_test.cpp
  app/dbupdate_test.cpp
  app/democompany_test.cpp
  app/levelproviders.cpp
  app/placeholderwalk_test.cpp
  app/salesroad_test.cpp
  app/purchaseroad_test.cpp
  app/jobroad_test.cpp
  app/inventoryroad_test.cpp
  app/supplyroad_test.cpp
  app/attachmentsroad_test.cpp
  app/recordsbesideroad_test.cpp
  app/scriptroad_test.cpp
  app/linetoolsroad_test.cpp
  app/rentalroad_test.cpp
  app/statementsroad_test.cpp
  app/mastersroad_test.cpp
  app/stockmastersroad_test.cpp
  app/manylinesroad_test.cpp
  app/replenishmentroad_test.cpp
  app/stockrightroad_test.cpp
  app/boardroad_test.cpp
  app/jobcalendarroad_test.cpp
  app/assignmentboard2road_test.cpp
  app/serviceroad_test.cpp
  app/schedulingroad_test.cpp
  app/jobheaderroad_test.cpp
  app/plansroad_test.cpp
  app/assemblyroad_test.cpp
  app/standarddocuments_test.cpp
  app/countersaleroad_test.cpp
  app/jobhistoryroad_test.cpp
  app/jobvaluesroad_test.cpp
  app/joblinesroad_test.cpp
  core/standins.cpp
  app/timesheetroad_test.cpp
  app/jobissuesroad_test.cpp
  app/posroad_test.cpp
  app/assetsroad_test.cpp
  app/callroad_test.cpp
  app/ocroad_test.cpp
  app/calendarroad_test.cpp
  app/mailroad_test.cpp
  app/mobilityroad_test.cpp
  app/sharedroutinesroad_test.cpp
  app/mobiledevicesroad_test.cpp
  app/xmlroad_test.cpp
  app/exportroad_test.cpp
  app/customproductsroad_test.cpp
  app/gateroad_test.cpp
  app/goodsinroad_test.cpp
  app/deskroad_test.cpp
  app/webroad_test.cpp
  scripting/webtest.cpp
  app/queuescheduleroad_test.cpp
  app/acclinkroad_test.cpp
  app/inquiryroad_test.cpp
  app/worksheetroad_test.cpp
  app/viewsroad_test.cpp
  app/importroad_test.cpp
  app/cataloguesroad_test.cpp
  app/editviewroad_test.cpp
  app/developerroad_test.cpp
  app/batchentryroad_test.cpp
  app/sitevisitsroad_test.cpp
)
target_link_libraries(program_tests PRIVATE tv_app)
target_compile_definitions(program_tests PRIVATE TV_DBUPDATE="$<TARGET_FILE:tarvane-dbupdate>")
add_dependencies(program_tests tarvane-dbupdate)
# The demo company's test makes it with the tool.
add_dependencies(program_tests tarvane-makedb)
# The mobile devices' road reaches the companion API and the map scripts on
# loopback servers (the web server's header, built with OpenSSL, stays out
# of the other roads' batch) and runs the map page in the web engine.
target_link_libraries(program_tests PRIVATE tv_platform_browser PkgConfig::HTTPLIB ZLIB::ZLIB)
set_source_files_properties(app/mobiledevicesroad_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The road of scripts that talk to other systems starts the program itself
# as the web service beside the desktop.
target_compile_definitions(program_tests PRIVATE TV_TARVANE="$<TARGET_FILE:tarvane>")
add_dependencies(program_tests tarvane)
# The online accounting link's road posts to the ledger the simulator plays.
target_compile_definitions(program_tests PRIVATE TV_ACCLINKSIM="$<TARGET_FILE:tarvane-acclinksim>")
add_dependencies(program_tests tarvane-acclinksim)
