tv_test_executable(pos_tests
  core/standins.cpp
  pos/levelproviders.cpp
  pos/posschema_test.cpp
  pos/posoperators_test.cpp
  pos/frmpos_test.cpp
)
target_link_libraries(pos_tests PRIVATE tv_pos tv_setup tv_reporting)
