# SPDX-License-Identifier: GPL-3.0-or-later
# The OPL family's cores: register writes in, samples, pitch and envelope times out.
add_executable(arcsnd_opl_chip_tests
  ${CMAKE_CURRENT_LIST_DIR}/ym3812_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ym2413_test.cpp
)
target_link_libraries(arcsnd_opl_chip_tests PRIVATE arcsnd_chips GTest::gtest_main)
gtest_discover_tests(arcsnd_opl_chip_tests)
