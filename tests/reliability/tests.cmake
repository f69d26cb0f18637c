# Faults that lose data or hang the program: conflicting saves of several
# workstations, hostile text, failed searches, damaged files, signals.
add_executable(tv_counterworker reliability/counterworker.cpp)
target_link_libraries(tv_counterworker PRIVATE tv_platform_db tv_buildpaths Qt6::Core)

tv_test_executable(reliability_tests
  reliability/lostupdate_test.cpp
  reliability/hostiletext_test.cpp
  reliability/terminate_test.cpp
  reliability/startuploss_test.cpp
  reliability/connecttimeout_test.cpp
  reliability/settingsfiles_test.cpp
  reliability/unattendedchoice_test.cpp
  app/levelproviders.cpp
  core/standins.cpp
)
target_link_libraries(reliability_tests PRIVATE tv_app)
target_compile_definitions(reliability_tests PRIVATE TV_COUNTERWORKER="$<TARGET_FILE:tv_counterworker>"
                                                  TV_TARVANE="$<TARGET_FILE:tarvane>")
add_dependencies(reliability_tests tv_counterworker tarvane)
