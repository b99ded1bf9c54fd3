# SPDX-License-Identifier: GPL-3.0-or-later
# The ROM browser: list filtering, sorting, type-ahead and column settings
# (no window), and the window itself on the offscreen platform.
add_executable(browser_tests
  rom_list_filter_test.cpp
  rom_list_sort_test.cpp
  rom_columns_test.cpp
  title_search_test.cpp
  search_words_test.cpp
  header_arrow_layout_test.cpp
  rom_browser_placement_test.cpp
  rom_browser_window_test.cpp)
target_link_libraries(browser_tests PRIVATE qt_gtest_main)
wicket_window_tests(browser_tests)
