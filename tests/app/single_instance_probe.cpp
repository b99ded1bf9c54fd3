// SPDX-License-Identifier: GPL-3.0-or-later
// One copy starting: takes the single-instance socket of its environment and
// says on its output "first", then "raised" for each raise request, until it
// has seen as many as its argument asks (or 20 s have passed); or "second"
// when another copy answered.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "app/single_instance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SingleInstance instance;
    if (!instance.Acquire()) {
        std::puts("second");
        return 0;
    }
    std::puts("first");
    std::fflush(stdout);
    const int expected_raises = argc > 1 ? std::atoi(argv[1]) : 0;
    int raises = 0;
    QObject::connect(&instance, &SingleInstance::raiseRequested, [&] {
        std::puts("raised");
        std::fflush(stdout);
        if (++raises >= expected_raises) app.quit();
    });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    return app.exec();
}
