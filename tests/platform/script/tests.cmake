tv_test_executable(platform_script_tests
  platform/script/compile_test.cpp
  platform/script/declarations_test.cpp
  platform/script/scripttest.cpp
  platform/script/engine_test.cpp
  platform/script/compiledform_test.cpp
  platform/script/classlib_test.cpp
  platform/script/classlib_db_test.cpp
  platform/script/classlib_forms_test.cpp
)
target_link_libraries(platform_script_tests PRIVATE tv_platform_script tv_buildpaths)
