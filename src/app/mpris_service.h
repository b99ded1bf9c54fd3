// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <memory>

#include "app/mpris_properties.h"

struct Program;

// The player on the session bus as "org.mpris.MediaPlayer2.wicket", so that
// media keys, the lock screen and the desktop's media widget can drive it.
// Lives on the UI thread: the bus delivers calls there, and the state is read
// there only. Changes are found by comparing what the player shows every
// kMprisPollMs (and right after each command) with what was last announced.
class MprisService final : public QObject {
    Q_OBJECT

public:
    // Registers on the session bus; null when there is no bus or the name is
    // taken. Its requests reach the player through the connections that
    // StartMediaControls (application.h) makes.
    static std::unique_ptr<MprisService> Start(Program& program);
    ~MprisService() override;

    // org.mpris.MediaPlayer2
    void Raise();
    void Quit();

    // org.mpris.MediaPlayer2.Player
    void Command(MprisCommand command);
    // What the player shows now (announced or not yet).
    MprisPlayerProperties Properties() const;
    QVariantMap MetadataMap() const;
    qlonglong PositionUs() const;

    // Reads the player and announces what changed with PropertiesChanged.
    void Refresh();

signals:
    void raiseRequested();
    void quitRequested();
    // A command the player's transport carries out as a click on `button`.
    void transportRequested(TransportButton button);

private:
    MprisService(Program& program, const QDBusConnection& bus);
    MprisInput ReadPlayer() const;

    Program& program_;
    QDBusConnection bus_;
    MprisPlayerProperties announced_;
    QTimer poll_;
};

inline constexpr int kMprisPollMs = 250;
