# SPDX-License-Identifier: GPL-3.0-or-later
# The VGM player: file reader, command player, DAC streams and the resampler,
# against VGM files the tests write and fake chips.
add_executable(arcsnd_vgm_player_tests
  ${CMAKE_CURRENT_LIST_DIR}/vgm_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_player_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_dac_stream_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_chip_lane_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_own_cores_test.cpp
)
target_link_libraries(arcsnd_vgm_player_tests PRIVATE arcsnd_chips GTest::gtest_main)
gtest_discover_tests(arcsnd_vgm_player_tests)
