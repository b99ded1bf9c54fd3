# SPDX-License-Identifier: GPL-3.0-or-later
# ArcSnd's VGM player: the file reader, the command player and the factory of
# the chip cores it drives. Part of arcsnd_chips, beside the cores.
target_sources(arcsnd_chips PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/chip_factory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chip_lane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dac_streams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gd3_tags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pcm_data_banks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_chips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_playability.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vgm_player.cpp
)
