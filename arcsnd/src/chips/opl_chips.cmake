# SPDX-License-Identifier: GPL-3.0-or-later
# The OPL family: the shared two-operator cell, YM3812 / YM3526 and YM2413.
target_sources(arcsnd_chips PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/opl_operator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ym3812.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ym2413.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ym2413_patches.cpp
)
