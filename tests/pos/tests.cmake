tv_test_executable(pos_tests
  core/standins.cpp
  pos/levelproviders.cpp
  pos/posschema_test.cpp
  pos/pospricing_test.cpp
  pos/poslinerules_test.cpp
  pos/poslineeditor_test.cpp
  pos/possessions_test.cpp
  pos/possalenumbers_test.cpp
  pos/posoperators_test.cpp
  pos/frmpos_test.cpp
  pos/pospostpaidsale_test.cpp
  pos/paymentmethods_test.cpp
  pos/posdevices_test.cpp
  pos/posprinting_test.cpp
  pos/poshistory_test.cpp
  pos/paymentrules_test.cpp
  pos/frmpospayment_test.cpp
  pos/posactions_test.cpp
  pos/poscustomer_test.cpp
  pos/posendofdaydb_test.cpp
  pos/poscashinout_test.cpp
  pos/posendofday_test.cpp
  pos/postouchpad_test.cpp
  pos/posfollowups_test.cpp
)
target_link_libraries(pos_tests PRIVATE tv_pos tv_setup tv_reporting)
# The sale-number case makes its company on the test server with the tool
# when it may not copy the template there; it holds the server's lock while
# it runs (tests/server/serverdb.h).
add_dependencies(pos_tests tarvane-makedb)
target_compile_definitions(pos_tests PRIVATE TV_MAKEDB="$<TARGET_FILE:tarvane-makedb>")
