# SPDX-License-Identifier: GPL-3.0-or-later
# The ROM browser's list at 2,000 and 65,536 synthetic games: sort keys, filter
# and sort, the window's whole UpdateListView, creation and type-ahead.
add_executable(rom_list_bench rom_list_bench.cpp qt_benchmark_main.cpp)
target_link_libraries(rom_list_bench PRIVATE wicket_gui benchmark::benchmark)
