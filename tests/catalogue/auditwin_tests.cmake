# SPDX-License-Identifier: GPL-3.0-or-later
# The audit in the windows: the ROM browser's status cache, rescan and
# single-set audit, and the ROM information window, on the offscreen platform.
add_executable(audit_window_tests
  ${CMAKE_CURRENT_LIST_DIR}/rom_browser_audit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rom_info_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rom_browser_report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rom_info_picture_test.cpp)
target_link_libraries(audit_window_tests PRIVATE qt_gtest_main)
wicket_window_tests(audit_window_tests)
