# The item screens and their routines: one executable, every *_test.cpp of
# this folder.
file(GLOB TV_ITEMS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
if(TV_ITEMS_TESTS)
  tv_test_executable(items_tests ${TV_ITEMS_TESTS})
  target_link_libraries(items_tests PRIVATE tv_app)
endif()
