// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mpris_service.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

#include "app/mpris_adaptors.h"
#include "model/program.h"
#include "platform/text_codec.h"
#include "platform/ticks.h"
#include "player/clock_tick.h"

namespace {

const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.wicket");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

QVariant PropertyValue(const MprisPlayerProperties& properties, const QVariantMap& metadata,
                       const QString& name) {
    if (name == QLatin1String("PlaybackStatus")) return properties.playback_status;
    if (name == QLatin1String("Metadata")) return metadata;
    if (name == QLatin1String("CanGoNext")) return properties.can_go_next;
    if (name == QLatin1String("CanGoPrevious")) return properties.can_go_previous;
    if (name == QLatin1String("CanPlay")) return properties.can_play;
    if (name == QLatin1String("CanPause")) return properties.can_pause;
    return properties.can_control;
}

QVariantMap MetadataMapOf(const MprisMetadata& metadata) {
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(metadata.track_id)));
    if (!metadata.title.isEmpty()) map.insert(QStringLiteral("xesam:title"), metadata.title);
    if (!metadata.album.isEmpty()) map.insert(QStringLiteral("xesam:album"), metadata.album);
    if (!metadata.artist.isEmpty()) map.insert(QStringLiteral("xesam:artist"), metadata.artist);
    if (metadata.length_us > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong{metadata.length_us});
    return map;
}

}  // namespace

std::unique_ptr<MprisService> MprisService::Start(Program& program) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    std::unique_ptr<MprisService> service(new MprisService(program, bus));
    if (!bus.registerObject(kObjectPath, service.get(), QDBusConnection::ExportAdaptors))
        return nullptr;
    if (!bus.registerService(kServiceName)) {
        bus.unregisterObject(kObjectPath);
        return nullptr;
    }
    return service;
}

MprisService::MprisService(Program& program, const QDBusConnection& bus)
    : program_(program), bus_(bus) {
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    announced_ = Properties();
    poll_.setInterval(kMprisPollMs);
    connect(&poll_, &QTimer::timeout, this, &MprisService::Refresh);
    poll_.start();
}

MprisService::~MprisService() {
    bus_.unregisterService(kServiceName);
    bus_.unregisterObject(kObjectPath);
}

void MprisService::Raise() { emit raiseRequested(); }

void MprisService::Quit() { emit quitRequested(); }

void MprisService::Command(MprisCommand command) {
    const TransportButton button = ButtonForMprisCommand(command, ReadPlayer());
    if (button != TransportButton::None) emit transportRequested(button);
    Refresh();
}

MprisPlayerProperties MprisService::Properties() const { return MprisPropertiesFor(ReadPlayer()); }

QVariantMap MprisService::MetadataMap() const { return MetadataMapOf(Properties().metadata); }

qlonglong MprisService::PositionUs() const {
    return qlonglong{ElapsedAt(program_.state, Ticks::Now())} * 1000;
}

void MprisService::Refresh() {
    const MprisPlayerProperties now = Properties();
    const QStringList changed = ChangedMprisProperties(announced_, now);
    announced_ = now;
    if (changed.isEmpty()) return;
    const QVariantMap metadata = MetadataMapOf(now.metadata);
    QVariantMap values;
    for (const QString& name : changed) values.insert(name, PropertyValue(now, metadata, name));
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << values << QStringList{};
    bus_.send(signal);
}

MprisInput MprisService::ReadPlayer() const {
    const PlayerState& state = program_.state;
    const Language language = program_.settings.LANGUAGE;
    MprisInput input;
    input.game_ready = state.TransportEnabled;
    input.playing = state.Playing;
    input.paused = state.Paused;
    input.game_index = state.GameIndex;
    input.position = {state.CurrentSong, state.HighestSong, state.ListPosition, state.ListMode,
                      state.ListLoaded};
    input.track_list = &program_.track_list;
    input.song_title = DecodeText(state.SongTitle, language);
    input.play_time_ms = state.SongPlayTime;
    const auto& games = program_.catalogue.games;
    if (state.GameIndex >= 0 && state.GameIndex < static_cast<int32_t>(games.size())) {
        const GameRecord& game = games[static_cast<size_t>(state.GameIndex)];
        input.game_title = DecodeText(game.Desc, language);
        input.maker = DecodeText(game.Maker, language);
    }
    return input;
}
