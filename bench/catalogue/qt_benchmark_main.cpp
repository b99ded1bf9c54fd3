// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the benchmarks that create windows: a QApplication on the
// offscreen platform unless another is asked for, and the time zone named as
// the program names it, so that libzip's time conversions cost what they cost
// there (the libzip floor measured beside them gains the same).
#include <benchmark/benchmark.h>
#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
