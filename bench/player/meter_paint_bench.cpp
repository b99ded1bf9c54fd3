// SPDX-License-Identifier: GPL-3.0-or-later
// A level-meter frame on screen: the columns of two looks drawn in turn, each
// followed by the paint pass it causes, as the UI thread runs them while a song
// plays. The CPU time counts painting into the backing store and flushing it
// to the window system.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include "player/meter_box.h"
#include "player/meter_columns.h"
#include "resources/builtin_glyphs.h"

namespace {

QImage Column(const QImage& strip, int32_t strip_x, int32_t level) {
    MeterChannel channel;
    channel.shown = level;
    channel.peak = level + 4;
    QImage column = NewMeterColumn();
    ComposeMeterColumn(column, strip, strip_x, ColumnRows(channel, true));
    return column;
}

// Counts the paint events of a widget's children.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) {
        for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int64_t paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void ProcessEventsFor(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds) QCoreApplication::processEvents();
}

// Both bars move by a level each frame, as they do while music plays.
void BM_MeterFrameOnScreen(benchmark::State& state) {
    const QImage strip = QImage(kLevel3Resource).convertToFormat(QImage::Format_RGB32);
    const QImage looks[2][2] = {
        {Column(strip, kLeftStripX, 30), Column(strip, kRightStripX, 20)},
        {Column(strip, kLeftStripX, 31), Column(strip, kRightStripX, 21)},
    };
    QWidget window;
    window.resize(100, 170);
    auto* box = new MeterPaintBox(&window);
    window.show();
    ProcessEventsFor(200);  // mapped and painted once
    const PaintCounter counter(*box);
    int frame = 0;
    for (auto _ : state) {
        const auto& look = looks[frame++ % 2];
        box->DrawMeter(look[0], look[1], frame % 48, frame % 48);
        QCoreApplication::processEvents();
    }
    state.counters["paints_per_frame"] =
        static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MeterFrameOnScreen);

}  // namespace
