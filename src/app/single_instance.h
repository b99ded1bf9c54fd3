#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running copy per user. The first start listens on a local socket named
// after the program and the user id, reachable by that user only; a later
// start connects, asks the first to raise its main window, and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString name = DefaultName());

    // True when this process is the first instance and now listens. False when
    // another instance answered (and was asked to raise its window).
    bool Acquire();

    static QString DefaultName();

signals:
    void raiseRequested();

private:
    void OnNewConnection();

    QString name_;
    QLocalServer server_;
};
