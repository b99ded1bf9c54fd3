// SPDX-License-Identifier: GPL-3.0-or-later
#include "voices/voices_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/program.h"

VoicesWindow::VoicesWindow(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Window), program_(program) {
    setObjectName("voices_window");
    setWindowTitle("Voices");
    auto* layout = new QVBoxLayout(this);
    empty_label_ = new QLabel("Nothing that plays has voices to list.", this);
    empty_label_->setObjectName("voices_empty_label");
    layout->addWidget(empty_label_);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_);
    resize(220, 320);
    Refresh();
}

void VoicesWindow::Refresh() {
    // A fresh set of boxes: those of the game before name voices that are gone.
    auto* boxes = new QWidget;
    boxes->setObjectName("voices_boxes");
    auto* boxes_layout = new QVBoxLayout(boxes);
    EngineApi& engine = *program_.engine;
    const int32_t count = engine.HasVoices() ? engine.VoiceCount() : 0;
    for (int32_t voice = 0; voice < count; ++voice) {
        const QString name = QString::fromStdString(engine.VoiceName(voice));
        auto* box = new QCheckBox(name, boxes);
        box->setObjectName(QString("voice_%1").arg(voice));
        box->setAccessibleName(name);
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this,
                [this, voice](bool sounding) { MuteVoice(voice, sounding); });
        boxes_layout->addWidget(box);
    }
    boxes_layout->addStretch();
    scroll_->setWidget(boxes);  // deletes the boxes before
    empty_label_->setVisible(count == 0);
}

void VoicesWindow::ShowVoices() {
    Refresh();
    show();
    raise();
    activateWindow();
}

void VoicesWindow::MuteVoice(int voice, bool sounding) {
    program_.engine->MuteVoice(voice, !sounding);
}
