# SPDX-License-Identifier: GPL-3.0-or-later
# The PSG and PCM chip cores, register writes in and samples out.
add_executable(arcsnd_psg_pcm_chip_tests
  adpcm_ab_test.cpp
  ay8910_test.cpp
  okim6295_test.cpp
  segapcm_test.cpp
  sn76489_test.cpp
  ym2203_test.cpp
  ym2610_test.cpp)
target_link_libraries(arcsnd_psg_pcm_chip_tests PRIVATE arcsnd_chips GTest::gtest_main)
gtest_discover_tests(arcsnd_psg_pcm_chip_tests)
