// SPDX-License-Identifier: GPL-3.0-or-later
// The player on a private session bus (the test runs under dbus-run-session),
// driven from a second connection as a desktop's media controls would.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "app/application.h"
#include "app/mpris_service.h"
#include "player_fixture.h"

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.wicket");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Collects the PropertiesChanged signals of the player.
class SignalRecorder final : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
public slots:
    void PropertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList&) {
        if (interface == kPlayer) changes.push_back(changed);
    }
};

class MprisBusTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        service_ = StartMediaControls(*program_, *player_);
        ASSERT_NE(nullptr, service_);
        ASSERT_TRUE(client_.isConnected());
        ASSERT_TRUE(client_.connect(kService, kPath, "org.freedesktop.DBus.Properties",
                                    "PropertiesChanged", &recorder_,
                                    SLOT(PropertiesChanged(QString, QVariantMap, QStringList))));
    }

    void TearDown() override {
        service_.reset();
        PlayerTest::TearDown();
    }

    // The service answers on this thread: wait for replies with the event loop running.
    QDBusMessage Call(const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client_.asyncCall(message);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            << method.toStdString();
        EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
        return pending.reply();
    }

    QVariant Get(const QString& interface, const QString& name) {
        const QDBusMessage reply =
            Call("org.freedesktop.DBus.Properties", "Get", {interface, name});
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().at(0).value<QDBusVariant>().variant();
    }

    QString Status() { return Get(kPlayer, "PlaybackStatus").toString(); }

    QVariantMap Metadata() {
        return qdbus_cast<QVariantMap>(Get(kPlayer, "Metadata").value<QDBusArgument>());
    }

    // Waits for a PropertiesChanged that carries `name`; returns its value.
    QVariant AwaitChange(const QString& name) {
        QVariant value;
        (void)QTest::qWaitFor(
            [&] {
                for (const QVariantMap& change : recorder_.changes)
                    if (change.contains(name)) value = change.value(name);
                return value.isValid();
            },
            5000);
        return value;
    }

    QDBusConnection client_ =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "media_controls");
    SignalRecorder recorder_;
    std::unique_ptr<MprisService> service_;
};

TEST_F(MprisBusTest, IdentifiesTheProgram) {
    const QString root = QStringLiteral("org.mpris.MediaPlayer2");
    EXPECT_EQ(QStringLiteral("Wicket"), Get(root, "Identity").toString());
    EXPECT_EQ(QStringLiteral("wicket"), Get(root, "DesktopEntry").toString());
    EXPECT_TRUE(Get(root, "CanRaise").toBool());
    EXPECT_TRUE(Get(kPlayer, "CanControl").toBool());
}

TEST_F(MprisBusTest, MethodsDriveTheTransportAndPropertiesFollow) {
    SetPlaying(3);
    EXPECT_EQ(QStringLiteral("Playing"), Status());

    Call(kPlayer, "PlayPause");
    EXPECT_EQ((std::vector<std::string>{"run 4 0"}), TakeCalls());
    EXPECT_EQ(QStringLiteral("Paused"), Status());

    Call(kPlayer, "Pause");  // already paused: stays paused
    EXPECT_TRUE(TakeCalls().empty());

    Call(kPlayer, "Play");
    EXPECT_EQ((std::vector<std::string>{"run 5 0"}), TakeCalls());
    EXPECT_EQ(QStringLiteral("Playing"), Status());

    Call(kPlayer, "Play");  // already playing: the song is not restarted
    EXPECT_TRUE(TakeCalls().empty());

    Call(kPlayer, "Next");
    EXPECT_EQ(4, state().CurrentSong);
    Call(kPlayer, "Previous");
    Call(kPlayer, "Previous");
    EXPECT_EQ(2, state().CurrentSong);
    EXPECT_EQ(QStringLiteral("#2"), Metadata().value("xesam:title").toString());

    Call(kPlayer, "Stop");
    EXPECT_EQ(QStringLiteral("Stopped"), Status());
    TakeCalls();
    Call(kPlayer, "PlayPause");  // from stopped: the song starts again
    EXPECT_EQ((std::vector<std::string>{"run 0 2", "run 5 0"}), TakeCalls());
}

TEST_F(MprisBusTest, NothingHappensWithoutAReadyGame) {
    state().CurrentSong = 3;
    state().HighestSong = 9;
    for (const char* method : {"Play", "PlayPause", "Pause", "Stop", "Next", "Previous"}) {
        SCOPED_TRACE(method);
        Call(kPlayer, method);
        EXPECT_TRUE(TakeCalls().empty());
    }
    EXPECT_EQ(3, state().CurrentSong);
    EXPECT_FALSE(Get(kPlayer, "CanPlay").toBool());
    EXPECT_EQ(QString(kMprisNoTrack),
              Metadata().value("mpris:trackid").value<QDBusObjectPath>().path());
}

TEST_F(MprisBusTest, MetadataCarriesTheTypesClientsExpect) {
    program_->track_list = {TrackListEntry{3, "3", "Boss Theme", 90000}};
    state().ListLoaded = true;
    SetPlaying(3);
    player_->ShowSongName(3);
    const QVariantMap metadata = Metadata();
    EXPECT_EQ(QStringLiteral("Boss Theme"), metadata.value("xesam:title").toString());
    EXPECT_EQ(90000000, metadata.value("mpris:length").toLongLong());
    EXPECT_EQ(QMetaType::fromType<qlonglong>(), metadata.value("mpris:length").metaType());
    EXPECT_EQ(QStringLiteral("/org/wicket/track/1/3"),
              metadata.value("mpris:trackid").value<QDBusObjectPath>().path());
    EXPECT_EQ(QStringLiteral("Alpha"), metadata.value("xesam:album").toString());
    EXPECT_EQ(QStringList{"Maker"}, metadata.value("xesam:artist").toStringList());
    EXPECT_EQ(QMetaType::fromType<QStringList>(), metadata.value("xesam:artist").metaType());
}

TEST_F(MprisBusTest, ChangesMadeInTheWindowAreAnnounced) {
    SetPlaying(3);
    EXPECT_EQ(QStringLiteral("Playing"), AwaitChange("PlaybackStatus").toString());
    recorder_.changes.clear();

    player_->Pause();  // the window's own button, not the bus
    EXPECT_EQ(QStringLiteral("Paused"), AwaitChange("PlaybackStatus").toString());

    recorder_.changes.clear();
    player_->PlayNextSong();
    const QVariant metadata = AwaitChange("Metadata");
    ASSERT_TRUE(metadata.isValid());
    EXPECT_EQ(QStringLiteral("#4"),
              qdbus_cast<QVariantMap>(metadata.value<QDBusArgument>()).value("xesam:title"));

    recorder_.changes.clear();
    player_->SetTransportEnabled(false);  // the game went away
    EXPECT_EQ(false, AwaitChange("CanPlay").toBool());
}

// A standard client: playerctl lists the player, pauses, skips and shows the
// title. It runs while this thread's event loop answers it.
TEST_F(MprisBusTest, PlayerctlDrivesThePlayer) {
    const QString playerctl = QStandardPaths::findExecutable("playerctl");
    if (playerctl.isEmpty()) GTEST_SKIP() << "playerctl is not installed";
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.start(playerctl, arguments);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    SetPlaying(3);
    EXPECT_EQ("wicket", run({"--list-all"}).toStdString());
    run({"--player=wicket", "pause"});
    EXPECT_TRUE(state().Paused.load());
    EXPECT_EQ("Paused", run({"--player=wicket", "status"}).toStdString());
    run({"--player=wicket", "next"});
    EXPECT_EQ(4, state().CurrentSong);
    EXPECT_EQ("#4", run({"--player=wicket", "metadata", "title"}).toStdString());
    EXPECT_EQ("Alpha", run({"--player=wicket", "metadata", "album"}).toStdString());
}

}  // namespace

#include "mpris_bus_test.moc"
