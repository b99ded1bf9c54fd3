# Window snapping, volume mapping and tray tips: plain functions.
add_executable(volume_snapping_tests
  ${CMAKE_CURRENT_LIST_DIR}/window_snapping_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/volume_mapping_test.cpp)
target_link_libraries(volume_snapping_tests PRIVATE wicket_core GTest::gtest_main)
gtest_discover_tests(volume_snapping_tests)
