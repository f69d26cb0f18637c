# E-mail and FTP against the test servers of scripts/test-servers.sh on
# loopback. The servers' mailbox and folder are shared, so the cases hold
# the lock "mailservers" and never run beside each other.
add_executable(mail_tests
  mail/mail_test.cpp
  mail/ftp_test.cpp
  mail/reportmail_test.cpp
  mail/batchprintmail_test.cpp
  core/standins.cpp
  common/levelproviders.cpp
)
target_link_libraries(mail_tests PRIVATE tv_testsupport tv_reporting tv_invoicing)
target_precompile_headers(mail_tests REUSE_FROM tv_test_pch_obj)
gtest_discover_tests(mail_tests
  TEST_PREFIX "mail_tests."
  NO_PRETTY_VALUES
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES
    LABELS case
    RESOURCE_LOCK mailservers
    FIXTURES_REQUIRED company_template
    ENVIRONMENT "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird"
    TIMEOUT 600)
tv_test_whole(mail_tests "TARVANE_TEMPLATE_DB=${TV_TEMPLATE_DB};QT_QPA_PLATFORM=offscreen;FIREBIRD=${CMAKE_BINARY_DIR}/firebird" RESOURCE_LOCK mailservers)
