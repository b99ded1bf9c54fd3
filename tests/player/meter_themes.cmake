# SPDX-License-Identifier: GPL-3.0-or-later
# The level meter and the themes.
add_executable(meter_theme_core_tests
  ${CMAKE_CURRENT_LIST_DIR}/meter_frames_test.cpp ${CMAKE_CURRENT_LIST_DIR}/theme_file_test.cpp)
target_link_libraries(meter_theme_core_tests PRIVATE wicket_core GTest::gtest_main)
wicket_discover_tests(meter_theme_core_tests unit)

add_executable(meter_theme_window_tests
  ${CMAKE_CURRENT_LIST_DIR}/meter_columns_test.cpp ${CMAKE_CURRENT_LIST_DIR}/theme_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_bitmap_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/meter_stress_test.cpp)
target_link_libraries(meter_theme_window_tests PRIVATE qt_gtest_main arcsnd_demo_content)
wicket_window_tests(meter_theme_window_tests TIMEOUT 120)
