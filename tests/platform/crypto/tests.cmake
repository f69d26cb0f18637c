tv_test_executable(crypto_tests
  platform/crypto/crypto_test.cpp
)
target_link_libraries(crypto_tests PRIVATE tv_platform_crypto)
