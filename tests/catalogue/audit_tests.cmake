# SPDX-License-Identifier: GPL-3.0-or-later
# The ROM audit, its zip directory reader and the status cache.
add_executable(audit_tests
  ${CMAKE_CURRENT_LIST_DIR}/zip_directory_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_directory_plain_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rom_directories_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rom_audit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rom_audit_property_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rom_rescan_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_cache_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack_picture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_cache_test.cpp
)
target_link_libraries(audit_tests PRIVATE test_support GTest::gtest_main)
wicket_discover_tests(audit_tests unit)

# The audit report and the fixdat, read back with the engine's own DAT reader.
add_executable(audit_report_tests ${CMAKE_CURRENT_LIST_DIR}/audit_report_test.cpp)
target_link_libraries(audit_report_tests PRIVATE test_support arcsnd_core GTest::gtest_main)
wicket_discover_tests(audit_report_tests unit)
