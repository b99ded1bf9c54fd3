# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(accessibility_tests accessibility_test.cpp)
target_link_libraries(accessibility_tests PRIVATE qt_gtest_main)
wicket_window_tests(accessibility_tests)
