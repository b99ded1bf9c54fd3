# SPDX-License-Identifier: GPL-3.0-or-later
# The FM family's cores: register writes in, samples, pitch and envelope times out.
add_executable(arcsnd_fm_chip_tests
  ${CMAKE_CURRENT_LIST_DIR}/fm_tables_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ym2151_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/opn_fm_test.cpp
)
target_link_libraries(arcsnd_fm_chip_tests PRIVATE arcsnd_chips GTest::gtest_main)
gtest_discover_tests(arcsnd_fm_chip_tests)
