# SPDX-License-Identifier: GPL-3.0-or-later
# Full rescan of a generated library: indexed audit, plain walk, the ROM
# browser's rescan, Python zipfile.
add_executable(audit_bench ${CMAKE_CURRENT_LIST_DIR}/audit_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_benchmark_main.cpp)
target_include_directories(audit_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/catalogue
  ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(audit_bench PRIVATE
  WICKET_AUDIT_BENCH_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/audit_bench.py")
target_link_libraries(audit_bench PRIVATE wicket_gui benchmark::benchmark)
target_sources(audit_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/zip_list_floor.h)

# The rescan's floor on its own: one thread opening and listing every zip.
add_executable(zip_list_floor ${CMAKE_CURRENT_LIST_DIR}/zip_list_floor.cpp)
target_link_libraries(zip_list_floor PRIVATE PkgConfig::LIBZIP)
