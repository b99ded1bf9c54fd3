# SPDX-License-Identifier: GPL-3.0-or-later
# The Yamaha FM family: the shared operator tables, YM2151, the OPN FM part
# and YM2612.
target_sources(arcsnd_chips PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fm_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fm_vibrato.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ym2151.cpp
  ${CMAKE_CURRENT_LIST_DIR}/opn_fm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ym2612.cpp
)
