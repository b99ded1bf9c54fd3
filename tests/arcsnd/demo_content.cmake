# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(demo_content_tests ${CMAKE_CURRENT_LIST_DIR}/demo_content_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/legacy_text_test.cpp)
target_link_libraries(demo_content_tests PRIVATE arcsnd_demo_content Qt6::Core GTest::gtest_main)
wicket_discover_tests(demo_content_tests unit)
