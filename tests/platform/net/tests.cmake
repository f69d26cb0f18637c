tv_test_executable(net_tests
  platform/net/httpclient_test.cpp
)
target_link_libraries(net_tests PRIVATE tv_platform_net PkgConfig::HTTPLIB)
