# SPDX-License-Identifier: GPL-3.0-or-later
# ArcSnd's SN76489 and YM2612 cores against libgme on the same VGM logs. A
# binary of its own: only it links both.
pkg_check_modules(GME REQUIRED IMPORTED_TARGET libgme)
add_executable(arcsnd_libgme_compare_tests ${CMAKE_CURRENT_LIST_DIR}/libgme_compare_test.cpp)
target_link_libraries(arcsnd_libgme_compare_tests PRIVATE arcsnd_chips arcsnd_vgm_fixture
                      PkgConfig::GME GTest::gtest_main)
gtest_discover_tests(arcsnd_libgme_compare_tests)
