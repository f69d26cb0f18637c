# The web service on real servers on 127.0.0.1: in-process, and the program
# itself in web-service mode; the stored scripts' versions and templates.
find_package(ZLIB REQUIRED)
tv_test_executable(websvc_tests
  scripting/webtest.cpp
  scripting/webservice_test.cpp
  scripting/webservicebounds_test.cpp
  scripting/webserviceprogram_test.cpp
  scripting/webscripts_test.cpp
  scripting/systemaction_test.cpp
  scripting/scripttemplates_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(websvc_tests PRIVATE tv_app PkgConfig::HTTPLIB ZLIB::ZLIB)
target_compile_definitions(websvc_tests PRIVATE TV_TARVANE="$<TARGET_FILE:tarvane>")
add_dependencies(websvc_tests tarvane)

# The accounting link's background posting on its thread, and the signed
# downloads from a loopback HTTPS update site.
tv_test_executable(acclink_tests
  scripting/acclink_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(acclink_tests PRIVATE tv_app PkgConfig::SODIUM)

# The general script host on fresh company copies: its run rules, commits
# and failure reports, its function families, and the screens that run
# scripts through it.
tv_test_executable(scripthost_tests
  scripting/scripthost_test.cpp
  scripting/scriptcallers_test.cpp
  scripting/storedscripts_test.cpp
  scripting/scriptquestions_test.cpp
  scripting/assemblyscript_test.cpp
  scripting/orderfunctions_test.cpp
  scripting/replenishmentscript_test.cpp
  scripting/documentscripts_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scripthost_tests PRIVATE tv_app PkgConfig::SODIUM)

# The program run by batch jobs and calling programs: "SCRIPT=" and
# "SCRIPT_DLL=" with the shared block, and the automation object on a
# private session bus.
tv_test_executable(scriptentries_tests
  scripting/scriptentries_test.cpp
  scripting/automation_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scriptentries_tests PRIVATE tv_app)
target_compile_definitions(scriptentries_tests PRIVATE TV_TARVANE="$<TARGET_FILE:tarvane>")
add_dependencies(scriptentries_tests tarvane)

# The spreadsheet and file functions of scripts on fresh company copies,
# with workbooks made by libxlsxwriter and an Excel 97 workbook beside the
# tests.
pkg_check_modules(XLSXWRITER_SCRIPTTEST REQUIRED IMPORTED_TARGET xlsxwriter)
tv_test_executable(scriptfiles_tests
  scripting/spreadsheetfunctions_test.cpp
  scripting/filefunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scriptfiles_tests PRIVATE tv_app PkgConfig::XLSXWRITER_SCRIPTTEST)

# The custom products screen on fresh company copies: new and copied
# designs, the script kept with its record, the class browser and the test
# run, typed as the user types.
tv_test_executable(customproducts_tests
  scripting/customproducts_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(customproducts_tests PRIVATE tv_app)
