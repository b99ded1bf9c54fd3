# SPDX-License-Identifier: GPL-3.0-or-later
# PSG and PCM chips, and the sample parts of the OPN family.
target_sources(arcsnd_chips PRIVATE
  adpcm_a.cpp
  adpcm_b.cpp
  ay8910.cpp
  okim6295.cpp
  segapcm.cpp
  sn76489.cpp
  ssg.cpp
  ym2203.cpp
  ym2610.cpp)
