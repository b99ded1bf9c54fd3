# SPDX-License-Identifier: GPL-3.0-or-later
# The demo library's track lists, title tables and themes, written by the
# demo tool beside its ROM zips. Standard library only.
add_library(arcsnd_demo_content STATIC
  ${CMAKE_CURRENT_LIST_DIR}/bitmap24.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_themes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_title_translation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/katakana_reading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/legacy_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme_glyphs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_list_text.cpp
)
target_include_directories(arcsnd_demo_content PUBLIC ${CMAKE_CURRENT_LIST_DIR})
