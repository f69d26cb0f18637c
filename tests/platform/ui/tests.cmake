tv_test_executable(ui_tests
  platform/ui/screenform_test.cpp
  platform/ui/actionstrip_test.cpp
  platform/ui/enablingrules_test.cpp
  platform/ui/gridlayouts_test.cpp
  platform/ui/dbcontrols_test.cpp
  platform/ui/gridfooter_test.cpp
  platform/ui/gridrepaint_test.cpp
  platform/ui/tablewriters_test.cpp
  platform/ui/gridcaptions_test.cpp
  platform/ui/scheduler_test.cpp
  platform/ui/timeline_test.cpp
  platform/ui/codeeditor_test.cpp
  platform/ui/pivotgrid_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
)
target_link_libraries(ui_tests PRIVATE tv_common)
