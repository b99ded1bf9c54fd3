// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_plan.h"

#include <QString>
#include <QStringList>

#include <cstdio>

#include "engine/wav_file_name.h"
#include "model/fade_curve.h"
#include "platform/text_codec.h"

namespace {

// Used when the settings hold no usable default time, as their own default.
constexpr int32_t kFallbackPlayTimeMs = 90000;
constexpr int32_t kFadeStepMs = 100;
const char* const kExtension = ".flac";

std::string Utf8(std::string_view bytes, Language language) {
    return DecodeText(bytes, language).toStdString();
}

std::string TrackNumberText(int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// The WAV name pattern's text for this song, without folder and extension.
std::string PatternText(const ExportChoice& choice, const ExportGame& game,
                        const Settings& settings) {
    WavNameInput input;
    input.use_pattern = true;
    input.list_loaded = true;
    input.pattern = settings.WAV_FILENAME_FORMAT;
    input.zip = game.set_name;
    input.desc = game.title;
    input.current_song = choice.song;
    input.song_title = choice.title;
    input.song_order = choice.track_number;
    input.set_name = game.set_name;
    input.language = settings.LANGUAGE;
    const std::optional<std::string> name = BuildWavFileName(input, 4096);
    if (!name || name->size() < 5) return {};
    return name->substr(1, name->size() - 5);  // "/" + text + ".wav"
}

bool Refused(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"\\/:*?\"<>|").contains(c);
}

// `stem` + `suffix` + ".flac", unique among `used` without regard to case (the
// folder may be on a file system that ignores it).
std::string UniqueName(const std::string& stem, QStringList& used) {
    for (int32_t copy = 1;; ++copy) {
        const std::string suffix = copy == 1 ? "" : " (" + std::to_string(copy) + ")";
        const QString name = QString::fromStdString(stem + suffix + kExtension);
        if (!used.contains(name, Qt::CaseInsensitive)) {
            used.append(name);
            return name.toStdString();
        }
    }
}

}  // namespace

std::vector<ExportChoice> ChooseExportSongs(const TrackList& list, bool list_loaded,
                                            int32_t highest_song, int32_t selected_row) {
    std::vector<ExportChoice> choices;
    if (!list_loaded) {
        for (int32_t song = 0; song <= highest_song; ++song)
            choices.push_back({.song = song, .track_number = song + 1});
        return choices;
    }
    int32_t track_number = 0;
    for (size_t row = 0; row < list.size(); ++row) {
        const TrackListEntry& entry = list[row];
        if (entry.Song < 0) continue;
        ++track_number;
        if (selected_row >= 0 && static_cast<size_t>(selected_row) != row) continue;
        choices.push_back({entry.Song, track_number, entry.Title, entry.PlayTime});
    }
    return choices;
}

std::string SafeFileNameStem(std::string_view text, size_t max_bytes) {
    QString name = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar& c : name)
        if (Refused(c)) c = u'_';
    while (!name.isEmpty() && (name.front() == u'.' || name.front().isSpace())) name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace())) name.chop(1);
    std::string bytes = name.toStdString();
    if (bytes.size() <= max_bytes) return bytes;
    const std::string_view cut = CutAtCharacter(bytes, max_bytes, Language::EN);
    // The cut may leave a blank or dot at the end.
    return SafeFileNameStem(cut, max_bytes);
}

ExportPlan PlanExport(const std::vector<ExportChoice>& choices, const ExportGame& game,
                      const Settings& settings) {
    const Language language = settings.LANGUAGE;
    ExportPlan plan;
    plan.sample_rate = settings.SAMPLE_RATE > 0 ? settings.SAMPLE_RATE : 44100;
    plan.play_time_ms =
        settings.DEFAULT_PLAYTIME > 0 ? settings.DEFAULT_PLAYTIME : kFallbackPlayTimeMs;
    plan.fade_length_ms = settings.FADEOUT_LENGTH;
    const size_t stem_max = kExportNameMaxBytes - std::char_traits<char>::length(kExtension);

    QStringList used;
    for (const ExportChoice& choice : choices) {
        ExportSong song;
        song.song = choice.song;
        song.tags.title = Utf8(choice.title, language);
        if (song.tags.title.empty()) song.tags.title = "Song " + std::to_string(choice.song);
        song.tags.album = Utf8(game.title, language);
        song.tags.artist = Utf8(game.maker, language);
        song.tags.date = Utf8(game.year, language);
        song.tags.comment = Utf8(game.set_name, language);
        song.tags.track_number = choice.track_number;

        std::string stem;
        if (settings.USER_WAV_FILENAME)
            stem = SafeFileNameStem(Utf8(PatternText(choice, game, settings), language), stem_max);
        if (stem.empty()) {
            stem = SafeFileNameStem(TrackNumberText(choice.track_number) + " " + song.tags.title,
                                    stem_max);
        }
        song.file_name = UniqueName(stem, used);

        const int32_t play_time_ms =
            choice.play_time_ms > 0 ? choice.play_time_ms : plan.play_time_ms;
        song.frame_count = static_cast<int64_t>(play_time_ms) * plan.sample_rate / 1000;
        song.faded = settings.FADEOUT && choice.play_time_ms <= 0;
        plan.songs.push_back(std::move(song));
    }
    return plan;
}

int32_t ExportFadeLevel(int64_t elapsed_ms, int32_t play_time_ms, int32_t fade_length_ms) {
    const int64_t rem = play_time_ms - elapsed_ms / kFadeStepMs * kFadeStepMs;
    if (fade_length_ms > kFadeSilentLastMs && kFadeSilentLastMs <= rem && rem <= fade_length_ms)
        return FadeCurveLevel(static_cast<int32_t>(rem), fade_length_ms);
    if (rem < kFadeSilentLastMs) return 0;
    return 100;
}

void ApplyExportFade(const ExportPlan& plan, const ExportSong& song, int64_t first_frame,
                     int16_t* frames, int32_t frame_count) {
    if (!song.faded) return;
    const int64_t rate = plan.sample_rate;
    int32_t done = 0;
    while (done < frame_count) {
        const int64_t frame = first_frame + done;
        const int64_t elapsed_ms = frame * 1000 / rate;
        const int32_t level = ExportFadeLevel(elapsed_ms, plan.play_time_ms, plan.fade_length_ms);
        // The level holds until the next 100 ms step.
        const int64_t next_step_ms = (elapsed_ms / kFadeStepMs + 1) * kFadeStepMs;
        const int64_t next_step_frame = (next_step_ms * rate + 999) / 1000;
        const int32_t run =
            static_cast<int32_t>(std::min<int64_t>(next_step_frame - frame, frame_count - done));
        if (level < 100) {
            int16_t* sample = frames + 2 * static_cast<int64_t>(done);
            for (int32_t i = 0; i < 2 * run; ++i) {
                const int32_t scaled = sample[i] * level;
                sample[i] = static_cast<int16_t>((scaled + (scaled < 0 ? -50 : 50)) / 100);
            }
        }
        done += run;
    }
}
