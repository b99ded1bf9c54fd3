// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <functional>

// The child of `parent` of type T whose objectName is `name`. A missing child
// fails the test with its name and gives a null pointer.
template <typename T>
T* Find(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(nullptr, child) << name;
    return child;
}

// Runs `inside` on the modal window of type T that `open` shows, and returns
// when `open` does. A window `inside` leaves open is cancelled, so that a
// failed step cannot hang the run.
template <typename T>
void InModal(const std::function<void()>& open, const std::function<void(T&)>& inside) {
    bool entered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (entered || window == nullptr || !window->isVisible()) return;
        entered = true;
        poll.stop();
        inside(*window);
        QDialog* dialog = window;  // the windows narrow reject() to their own use
        if (dialog->isVisible()) dialog->reject();
    });
    poll.start();
    open();
    EXPECT_TRUE(entered) << "no modal " << T::staticMetaObject.className();
}
