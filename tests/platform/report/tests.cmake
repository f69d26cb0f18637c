tv_test_executable(platform_report_tests
  platform/report/reportfixtures.cpp
  platform/report/expression_test.cpp
  platform/report/layout_test.cpp
  platform/report/engine_test.cpp
  platform/report/barcode_test.cpp
  platform/report/exports_test.cpp
  platform/report/preview_test.cpp
  platform/report/designer_test.cpp
  platform/report/crosstab_test.cpp
  platform/report/pagination_test.cpp
  platform/report/spreadsheet_test.cpp
)
target_link_libraries(platform_report_tests PRIVATE tv_platform_report)
