# The web engine links only into the tests of what shows web pages.
tv_test_executable(browser_tests
  platform/ui/browserview_test.cpp
)
target_link_libraries(browser_tests PRIVATE tv_platform_browser)
