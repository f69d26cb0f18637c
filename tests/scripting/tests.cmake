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

# The accounting link's background posting on its thread, its script host
# with loopback services, and the signed downloads from a loopback HTTPS
# update site.
tv_test_executable(acclink_tests
  scripting/acclink_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(acclink_tests PRIVATE tv_app PkgConfig::SODIUM PkgConfig::HTTPLIB)
# The ledger scripts' posting library: our own test library, put beside the
# program under the name a script gives.
target_compile_definitions(acclink_tests PRIVATE TV_OUTSIDE_LIBRARY="$<TARGET_FILE:tv_test_outsidelibrary>")
add_dependencies(acclink_tests tv_test_outsidelibrary)

# The accounting link's posting log and ledger settings on fresh company
# copies.
tv_test_executable(acclinkroutines_tests
  scripting/acclinkroutines_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(acclinkroutines_tests PRIVATE tv_app)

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
  scripting/xmlimportscript_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
  scripting/xmlexportscripts_test.cpp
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
# The data-entry grid a script builds and shows, typed into as a user does.
tv_test_executable(dataentry_tests
  scripting/dataentry_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(dataentry_tests PRIVATE tv_app)

# The JSON and accounting-package script functions through real scripts on
# fresh company copies; the outside libraries they load are two small
# libraries of our own (one with the four exports, one with none), put
# beside the program by the tests that want them.
add_library(tv_test_outsidelibrary SHARED scripting/outsidelibrary/testlibrary.cpp)
target_include_directories(tv_test_outsidelibrary PRIVATE ${CMAKE_SOURCE_DIR}/src)
add_library(tv_test_barelibrary SHARED scripting/outsidelibrary/barelibrary.cpp)
# Only the exports are seen outside, and nothing pins a library in memory
# once it is unloaded (a test puts another file in its place).
set_target_properties(tv_test_outsidelibrary tv_test_barelibrary PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tv_test_outsidelibrary PRIVATE -fno-gnu-unique)
endif()
tv_test_executable(scriptreach_tests
  scripting/jsonfunctions_test.cpp
  scripting/accountingfunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
  scripting/xmlpacketfunctions_test.cpp
)
target_link_libraries(scriptreach_tests PRIVATE tv_app)
target_compile_definitions(scriptreach_tests PRIVATE
  TV_OUTSIDE_LIBRARY="$<TARGET_FILE:tv_test_outsidelibrary>"
  TV_BARE_LIBRARY="$<TARGET_FILE:tv_test_barelibrary>")
add_dependencies(scriptreach_tests tv_test_outsidelibrary tv_test_barelibrary)
# Nothing beside the program: the test library found by its name on the
# system's library path, in a run of its own with that path set.
set(tv_librarypath_dir ${CMAKE_CURRENT_BINARY_DIR}/librarypath)
add_custom_command(TARGET tv_test_outsidelibrary POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${tv_librarypath_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tv_test_outsidelibrary> ${tv_librarypath_dir}/libextscriptfunc.so)
target_compile_definitions(scriptreach_tests PRIVATE TV_LIBRARY_PATH_DIR="${tv_librarypath_dir}")
tv_whole_run(whole.scriptreach_tests.librarypath scriptreach_tests scriptreach_tests.librarypath "--gtest_filter=LibraryPathTest.*"
  "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird;LD_LIBRARY_PATH=${tv_librarypath_dir}")

# The script functions that run outputs by name, queue requests, import
# output definitions and show or export a statement's rows.
tv_test_executable(scriptoutput_tests
  scripting/outputfunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scriptoutput_tests PRIVATE tv_app PkgConfig::SODIUM)

# The e-mail, FTP and contacts functions against the mail and FTP test
# servers of scripts/test-servers.sh: their mailbox and folder are shared,
# so the cases hold the lock "mailservers" as the mail tests do.
add_executable(scriptmail_tests
  scripting/mailfunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scriptmail_tests PRIVATE tv_testsupport tv_app)
target_precompile_headers(scriptmail_tests REUSE_FROM tv_test_pch_obj)
gtest_discover_tests(scriptmail_tests
  TEST_PREFIX "scriptmail_tests."
  NO_PRETTY_VALUES
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES
    LABELS case
    RESOURCE_LOCK mailservers
    FIXTURES_REQUIRED company_template
    ENVIRONMENT "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird"
    TIMEOUT 600)
tv_test_whole(scriptmail_tests "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird" RESOURCE_LOCK mailservers)

# Returned form workbooks filled and read back by scripts on fresh company
# copies, the forms made by libxlsxwriter.
tv_test_executable(scriptforms_tests
  scripting/formfunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scriptforms_tests PRIVATE tv_app PkgConfig::XLSXWRITER_SCRIPTTEST)

# OAuth sign-in of scripts: a loopback HTTPS web API with a test authority,
# a stand-in for the user's browser, and the authorisation browser on
# loopback sign-in pages.
tv_test_executable(scriptoauth_tests
  scripting/oauthfunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scriptoauth_tests PRIVATE tv_app)

# The HTTP and HTTPS script functions against loopback servers of the
# test's own (plain, TLS with a test authority, a forward proxy).
tv_test_executable(scripthttp_tests
  scripting/httpfunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scripthttp_tests PRIVATE tv_app PkgConfig::HTTPLIB ZLIB::ZLIB)

# The custom products screen on fresh company copies: new and copied
# designs, the script kept with its record, the class browser and the test
# run, typed as the user types.
tv_test_executable(customproducts_tests
  scripting/customproducts_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
  scripting/pricefunctions_test.cpp
  scripting/functionsets_test.cpp
  scripting/customproducttrace_test.cpp
  scripting/customproductorders_test.cpp
)
target_link_libraries(customproducts_tests PRIVATE tv_app)

# Pages built from queries, queries and packets handed to scripts as
# datasets, and what scripts read of the database.
tv_test_executable(scriptdata_tests
  scripting/htmlfunctions_test.cpp
  scripting/datasetfunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
  scripting/familywalk170_test.cpp
)
target_link_libraries(scriptdata_tests PRIVATE tv_app)

# Scripts that work the desktop on fresh company copies: questions from
# check lists and lookups, the sketch pad, progress, menu actions and
# keystrokes, the calling screen and the value store, the workflow drawing
# and the open forms.
tv_test_executable(scriptdesk_tests
  scripting/questionlists_test.cpp
  scripting/sketchpad_test.cpp
  scripting/desktopfunctions_test.cpp
  scripting/contextfunctions_test.cpp
  scripting/workflowfunctions_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scriptdesk_tests PRIVATE tv_app)

# The walk over the web, page, dataset, XML and returned-form functions reads
# the declarations the host registers.
target_compile_definitions(scriptdata_tests PRIVATE
  TV_SCRIPT_DECLARATIONS="${CMAKE_SOURCE_DIR}/src/scripting/functions/declarations.inc")

# The script editor's class browser and code completion, typed into as a
# user types, and the general host run on a caller's own instance with its
# smaller library, on fresh company copies.
tv_test_executable(scriptbrowser_tests
  scripting/classbrowser_test.cpp
  scripting/instancehost_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scriptbrowser_tests PRIVATE tv_app)

# The script editor: its saving rules, its screen typed into as the user
# does, and its tools.
tv_test_executable(scripteditor_tests
  scripting/scripteditor_test.cpp
  scripting/webtest.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(scripteditor_tests PRIVATE tv_app)
