# SPDX-License-Identifier: GPL-3.0-or-later
# Window snapping, volume mapping and tray tips: plain functions.
add_executable(volume_snapping_tests
  ${CMAKE_CURRENT_LIST_DIR}/window_snapping_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/volume_mapping_test.cpp)
target_link_libraries(volume_snapping_tests PRIVATE wicket_core GTest::gtest_main)
wicket_discover_tests(volume_snapping_tests unit)

# The player window's volume control, Mute and tray on a fake mixer.
add_executable(volume_tray_window_tests ${CMAKE_CURRENT_LIST_DIR}/volume_tray_window_test.cpp)
target_link_libraries(volume_tray_window_tests PRIVATE qt_gtest_main)
wicket_window_tests(volume_tray_window_tests)

# Dragging windows needs a real X server: run under xvfb-run on the xcb platform.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_executable(snapping_window_tests ${CMAKE_CURRENT_LIST_DIR}/snapping_window_test.cpp)
  target_link_libraries(snapping_window_tests PRIVATE qt_gtest_main)
  set_target_properties(snapping_window_tests PROPERTIES
    CROSSCOMPILING_EMULATOR "${XVFB_RUN};-a;-s;-screen 0 1280x1024x24")
  wicket_discover_tests(snapping_window_tests window ENVIRONMENT QT_QPA_PLATFORM=xcb)
endif()
