// SPDX-License-Identifier: GPL-3.0-or-later
#include "track_list_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Songs that end within this time are jingles.
constexpr int32_t kJingleLimitMs = 10000;

struct PlannedSong {
    int32_t number = 0;
    int32_t length_ms = 0;  // 0 loops forever
    SongRole role = SongRole::kStage;
    std::string title;
};

enum Group {
    kOpeningGroup,
    kStageGroup,
    kBossGroup,
    kFinaleGroup,
    kJingleGroup,
    kGroupCount,
};

Group GroupOf(SongRole role) {
    switch (role) {
        case SongRole::kOpening:
            return kOpeningGroup;
        case SongRole::kStage:
            return kStageGroup;
        case SongRole::kBoss:
        case SongRole::kFinalBoss:
            return kBossGroup;
        case SongRole::kEnding:
        case SongRole::kNameEntry:
            return kFinaleGroup;
        case SongRole::kJingle:
            return kJingleGroup;
    }
    return kStageGroup;
}

struct LanguageTexts {
    std::array<std::string_view, kGroupCount> headings;
    std::string_view list_title_suffix;
    std::string_view list_for;  // "{}" stands for the set name
    std::string_view music_by;
    std::array<std::string_view, 4> composers;
    std::string_view unofficial;
    std::string_view hidden_note;
    std::string_view unused_prefix;
    std::string_view phase_two;
    std::string_view long_suffix;
    std::string_view sound_test_header;
    std::string_view two_loops;
};

const LanguageTexts& TextsOf(ListLanguage language) {
    static const LanguageTexts kEnglish{
        {"Opening", "Stage Music", "Bosses", "Finale", "Jingles"},
        "",
        "// Track list for {}",
        "Music: ",
        {"Mika Ashford", "Tom Kiyota", "R. Delacroix", "Hana Morikawa"},
        "// Song titles are unofficial. Play times cover one pass of songs that end.",
        "// unused songs of the sound test are hidden",
        "(unused) ",
        " <Phase 2>",
        " (Extended Arrangement for the Final Approach)",
        "Sound test extras: jingles and short cues",
        " (two loops)",
    };
    static const LanguageTexts kJapanese{
        {"オープニング", "ステージ", "ボス", "フィナーレ", "ジングル"},
        " ♪ サウンドリスト",
        "// {} の曲目リスト",
        "作曲: ",
        {"森川 浩二", "高橋 陽子", "青木 誠", "村上 千秋"},
        "// 曲名は非公式です。演奏時間は一回分の長さです。",
        "// 未使用曲は非表示",
        "(未使用) ",
        " <第2形態>",
        " ～遥かなる地平線の彼方へ～",
        "サウンドテスト: ジングルと効果音",
        " (2ループ)",
    };
    static const LanguageTexts kChinese{
        {"开场", "关卡音乐", "头目", "终章", "音效"},
        " 音乐列表",
        "// {} 曲目表",
        "作曲：",
        {"林晓峰", "陈雨", "王志明", "赵小兰"},
        "// 曲名为非官方译名。演奏时间为一遍的长度。",
        "// 未使用的曲目已隐藏",
        "(未使用) ",
        " <第二形态>",
        " ～献给远方地平线的歌～",
        "音效测试：短曲与音效",
        " (两遍)",
    };
    switch (language) {
        case ListLanguage::kJapanese:
            return kJapanese;
        case ListLanguage::kChinese:
            return kChinese;
        default:
            return kEnglish;
    }
}

// Decides each song's role and the order of the list.
std::vector<PlannedSong> PlanSongs(const DemoGame& game) {
    std::vector<PlannedSong> songs;
    const size_t count = std::min(game.songs.size(), game.song_lengths_ms.size());
    for (size_t i = 0; i < count; ++i)
        songs.push_back({game.songs[i], game.song_lengths_ms[i], SongRole::kStage, {}});
    if (songs.empty()) return songs;
    std::sort(songs.begin(), songs.end(),
              [](const auto& a, const auto& b) { return a.number < b.number; });

    auto opening = std::find_if(songs.begin(), songs.end(), [&](const PlannedSong& s) {
        return s.number == game.default_song;
    });
    if (opening == songs.end()) opening = songs.begin();
    opening->role = SongRole::kOpening;

    std::vector<PlannedSong*> loops;
    PlannedSong* last_long_ending = nullptr;
    for (PlannedSong& song : songs) {
        if (song.role == SongRole::kOpening) continue;
        if (song.length_ms == 0) {
            loops.push_back(&song);
        } else if (song.length_ms < kJingleLimitMs) {
            song.role = SongRole::kJingle;
        } else {
            last_long_ending = &song;
        }
    }
    if (last_long_ending) last_long_ending->role = SongRole::kEnding;
    if (loops.size() >= 4) {
        loops[loops.size() - 1]->role = SongRole::kNameEntry;
        loops[loops.size() - 2]->role = SongRole::kFinalBoss;
        loops[loops.size() - 3]->role = SongRole::kBoss;
    } else if (loops.size() >= 2) {
        loops.back()->role = SongRole::kBoss;
    }
    std::stable_sort(songs.begin(), songs.end(), [](const auto& a, const auto& b) {
        return GroupOf(a.role) < GroupOf(b.role);
    });
    return songs;
}

enum class TimeForm {
    kMinSec,            // 2:05
    kMinSecTenths,      // 2:05.5
    kMinSecHundredths,  // 2:05.46
    kSeconds,           // 125
    kSecondsTenths,     // 125.5
};

int32_t ResolutionMs(TimeForm form) {
    switch (form) {
        case TimeForm::kMinSecTenths:
        case TimeForm::kSecondsTenths:
            return 100;
        case TimeForm::kMinSecHundredths:
            return 10;
        default:
            return 1000;
    }
}

std::string FormatTime(int32_t ms, TimeForm form) {
    const int32_t seconds = ms / 1000;
    const int32_t fraction = ms % 1000;
    char text[32];
    switch (form) {
        case TimeForm::kMinSec:
            std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
            break;
        case TimeForm::kMinSecTenths:
            std::snprintf(text, sizeof text, "%d:%02d.%d", seconds / 60, seconds % 60,
                          fraction / 100);
            break;
        case TimeForm::kMinSecHundredths:
            std::snprintf(text, sizeof text, "%d:%02d.%02d", seconds / 60, seconds % 60,
                          fraction / 10);
            break;
        case TimeForm::kSeconds:
            std::snprintf(text, sizeof text, "%d", seconds);
            break;
        case TimeForm::kSecondsTenths:
            std::snprintf(text, sizeof text, "%d.%d", seconds, fraction / 100);
            break;
    }
    return text;
}

std::string Escape(std::string_view title, bool upper_case) {
    std::string out;
    for (char c : title) {
        if (c == '<') {
            out += upper_case ? "&LT;" : "&lt;";
        } else if (c == '>') {
            out += upper_case ? "&GT;" : "&gt;";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string Format(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Replace(std::string_view pattern, std::string_view value) {
    std::string out(pattern);
    const size_t at = out.find("{}");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

// Header text must not look like a directive or a section mark.
std::string HeaderSafe(std::string_view text) {
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), '$'), out.end());
    return out;
}

class ListWriter {
public:
    ListWriter(const DemoGame& game, ListStyle style, ListLanguage language)
        : game_(game), style_(style), texts_(TextsOf(language)), language_(language) {}

    std::vector<std::string> Write(std::string_view game_title) {
        std::vector<PlannedSong> songs = PlanSongs(game_);
        if (songs.empty()) return {};
        if (style_ == ListStyle::kQuickAdvance) {
            // Songs that need long to end go last, so that auto-advance is
            // seen within seconds.
            std::stable_partition(songs.begin(), songs.end(),
                                  [](const auto& s) { return s.length_ms < kJingleLimitMs; });
        }
        std::vector<SongRole> roles;
        for (const PlannedSong& song : songs) roles.push_back(song.role);
        const std::string& seed = game_.parent.empty() ? game_.set_name : game_.parent;
        std::vector<std::string> names = NameSongs(language_, seed, roles);
        for (size_t i = 0; i < songs.size(); ++i) songs[i].title = std::move(names[i]);
        Decorate(songs);
        hidden_song_ = HiddenSong(songs);

        WriteHeader(game_title, songs);
        if (style_ == ListStyle::kTwoSections) {
            const bool has_jingles = std::any_of(songs.begin(), songs.end(), [](const auto& s) {
                return s.role == SongRole::kJingle;
            });
            const Group split = has_jingles ? kJingleGroup : kFinaleGroup;
            std::vector<PlannedSong> first, second;
            for (const PlannedSong& song : songs) {
                (GroupOf(song.role) < split ? first : second).push_back(song);
            }
            WriteSection(first);
            lines_.push_back("");
            lines_.push_back(std::string(texts_.sound_test_header));
            WriteSection(second);
        } else {
            WriteSection(songs);
        }
        return std::move(lines_);
    }

private:
    uint64_t Hash(uint64_t salt) const { return StableHash(game_.set_name, salt); }

    void Decorate(std::vector<PlannedSong>& songs) const {
        const bool entities = style_ == ListStyle::kAttributes ||
                              style_ == ListStyle::kQuickAdvance ||
                              style_ == ListStyle::kFixedVolume;
        const bool long_title = style_ == ListStyle::kClassic || style_ == ListStyle::kTwoSections;
        auto first_of = [&songs](SongRole role) {
            return std::find_if(songs.begin(), songs.end(),
                                [role](const auto& s) { return s.role == role; });
        };
        if (entities) {
            auto boss = first_of(SongRole::kBoss);
            if (boss == songs.end()) boss = first_of(SongRole::kStage);
            if (boss == songs.end()) boss = songs.begin();
            boss->title += texts_.phase_two;
        }
        if (long_title) {
            auto stage = first_of(SongRole::kStage);
            if (stage != songs.end()) stage->title += texts_.long_suffix;
        }
    }

    void WriteHeader(std::string_view game_title, const std::vector<PlannedSong>& songs) {
        lines_.push_back(HeaderSafe(game_title) + std::string(texts_.list_title_suffix));
        lines_.push_back(HeaderSafe(Replace(texts_.list_for, game_.set_name)));
        lines_.push_back(std::string(texts_.music_by) +
                         std::string(texts_.composers[Hash(5) % texts_.composers.size()]));
        if (style_ != ListStyle::kSparse) lines_.push_back(std::string(texts_.unofficial));

        const int32_t default_song = DefaultSong(songs);
        switch (style_) {
            case ListStyle::kClassic:
                lines_.push_back("$default=" + std::to_string(default_song));
                lines_.push_back("$songmax=" + std::to_string(game_.highest_song));
                break;
            case ListStyle::kAttributes:
                lines_.push_back("$version=2");
                lines_.push_back("$default=" + std::to_string(default_song));
                lines_.push_back("$fixed_volume=80");
                break;
            case ListStyle::kHexNumbers:
                lines_.push_back(Format("$default=$%X", default_song));
                lines_.push_back(Format("$songmax=$%X", game_.highest_song));
                break;
            case ListStyle::kQuickAdvance:
                lines_.push_back("$version=1");
                lines_.push_back("$default=" + std::to_string(default_song));
                lines_.push_back("$songmax=" + std::to_string(game_.highest_song));
                break;
            case ListStyle::kTwoSections:
                lines_.push_back("$default=" + std::to_string(default_song));
                break;
            case ListStyle::kFixedVolume:
                lines_.push_back("$fixed_volume=60");
                lines_.push_back("$songmax=" + std::to_string(game_.highest_song));
                break;
            case ListStyle::kSparse:
                break;
            case ListStyle::kAttributesHex:
                lines_.push_back("$version=2");
                lines_.push_back(Format("$default=$%02X", default_song));
                lines_.push_back("$songmax= " + std::to_string(game_.highest_song));
                break;
        }
        lines_.push_back("");
    }

    int32_t DefaultSong(const std::vector<PlannedSong>& songs) const {
        if (style_ == ListStyle::kQuickAdvance) return songs.front().number;
        const bool known = std::any_of(songs.begin(), songs.end(), [this](const auto& s) {
            return s.number == game_.default_song;
        });
        return known ? game_.default_song : songs.front().number;
    }

    std::string Heading(Group group) const {
        const std::string name(texts_.headings[group]);
        switch (style_) {
            case ListStyle::kClassic:
                return "-- " + name + " --";
            case ListStyle::kAttributes:
                return "== " + name + " ==";
            case ListStyle::kHexNumbers:
                return "<< " + name + " >>";  // a "<" in a comment is plain text
            case ListStyle::kTwoSections:
                return "[" + name + "]";
            case ListStyle::kFixedVolume:
                return "* " + name + " *";
            case ListStyle::kAttributesHex:
                return "~ " + name + " ~";
            default:
                return {};
        }
    }

    bool HidesASong() const {
        return style_ == ListStyle::kClassic || style_ == ListStyle::kTwoSections ||
               style_ == ListStyle::kFixedVolume;
    }

    // The song a list hides: its last jingle, else its last stage song.
    int32_t HiddenSong(const std::vector<PlannedSong>& songs) const {
        if (!HidesASong() || songs.size() < 3) return -1;
        for (SongRole role : {SongRole::kJingle, SongRole::kStage}) {
            auto it = std::find_if(songs.rbegin(), songs.rend(),
                                   [role](const auto& s) { return s.role == role; });
            if (it != songs.rend()) return it->number;
        }
        return -1;
    }

    bool HasHiddenNote() const {
        return style_ == ListStyle::kAttributes || style_ == ListStyle::kTwoSections ||
               style_ == ListStyle::kAttributesHex;
    }

    void WriteSection(const std::vector<PlannedSong>& songs) {
        lines_.push_back("$main");
        if (HasHiddenNote() && !hidden_note_written_) {
            lines_.push_back(std::string(texts_.hidden_note));
            hidden_note_written_ = true;
        }

        Group group = kGroupCount;
        size_t stage_count = 0;
        for (size_t i = 0; i < songs.size(); ++i) {
            const PlannedSong& song = songs[i];
            if (style_ == ListStyle::kSparse && song.role == SongRole::kStage &&
                stage_count++ % 2 == 1) {
                continue;
            }
            if (style_ == ListStyle::kSparse && song.role == SongRole::kJingle) continue;
            const Group song_group = GroupOf(song.role);
            if (song_group != group) {
                const std::string heading = Heading(song_group);
                if (!heading.empty()) {
                    if (style_ == ListStyle::kClassic && group != kGroupCount) lines_.push_back("");
                    lines_.push_back(heading);
                }
                group = song_group;
            }
            lines_.push_back(SongLine(song, i, song.number == hidden_song_));
        }
        lines_.push_back("$end");
    }

    std::string NumberText(const PlannedSong& song) const {
        switch (style_) {
            case ListStyle::kClassic:
                return Format("#%02d", song.number);
            case ListStyle::kAttributes:
                return Format("#%03d", song.number);
            case ListStyle::kHexNumbers:
            case ListStyle::kAttributesHex:
                return Format("$%02X", song.number);
            case ListStyle::kFixedVolume:
                return Format(song.role == SongRole::kJingle ? "$%02X" : "#%02d", song.number);
            default:
                return Format("#%d", song.number);
        }
    }

    TimeForm EndingForm() const {
        switch (style_) {
            case ListStyle::kAttributes:
            case ListStyle::kTwoSections:
                return TimeForm::kMinSecHundredths;
            case ListStyle::kHexNumbers:
                return TimeForm::kSeconds;
            case ListStyle::kQuickAdvance:
                return TimeForm::kSecondsTenths;
            case ListStyle::kFixedVolume:
                return TimeForm::kMinSecTenths;
            default:
                return TimeForm::kMinSec;
        }
    }

    TimeForm LoopForm() const {
        switch (style_) {
            case ListStyle::kHexNumbers:
            case ListStyle::kFixedVolume:
                return TimeForm::kMinSecTenths;
            case ListStyle::kAttributes:
                return TimeForm::kMinSecHundredths;
            case ListStyle::kQuickAdvance:
                return TimeForm::kSecondsTenths;
            default:
                return TimeForm::kMinSec;
        }
    }

    // The play time of a song in milliseconds, 0 for none, and its text.
    std::pair<int32_t, std::string> PlayTime(const PlannedSong& song) const {
        const uint64_t hash = Hash(static_cast<uint64_t>(song.number) + 1000);
        if (song.length_ms > 0) {
            // A little longer than the song, so that it ends on its own first.
            const TimeForm form = EndingForm();
            const int32_t resolution = ResolutionMs(form);
            const int32_t wanted = song.length_ms + 800 + static_cast<int32_t>(hash % 1000);
            const int32_t ms = (wanted + resolution - 1) / resolution * resolution;
            return {ms, FormatTime(ms, form)};
        }
        if (style_ == ListStyle::kSparse) return {0, {}};
        const TimeForm form = LoopForm();
        if (style_ == ListStyle::kQuickAdvance) {
            const int32_t ms = 4000 + static_cast<int32_t>(hash % 5) * 500;
            return {ms, FormatTime(ms, form)};
        }
        const int32_t resolution = ResolutionMs(form);
        const int32_t seconds = 75 + static_cast<int32_t>(hash % 126);
        const int32_t fraction =
            static_cast<int32_t>((hash >> 16) % (1000 / resolution)) * resolution;
        return {seconds * 1000 + fraction, FormatTime(seconds * 1000 + fraction, form)};
    }

    std::string SongLine(const PlannedSong& song, size_t index, bool hidden) const {
        std::string title =
            hidden ? "//" + std::string(texts_.unused_prefix) + song.title : song.title;
        std::string line =
            NumberText(song) + " " + Escape(title, style_ == ListStyle::kFixedVolume);
        const auto [play_time_ms, time_text] = PlayTime(song);
        const bool attributes =
            style_ == ListStyle::kAttributes || style_ == ListStyle::kAttributesHex;
        if (attributes) {
            if (style_ == ListStyle::kAttributes && song.role == SongRole::kNameEntry) {
                return line + " <time=\"0\">";  // zero: no play time
            }
            if (song.length_ms == 0 && style_ == ListStyle::kAttributes && index % 3 == 0) {
                return line + " <loop=\"on\">";  // no time given
            }
            std::string attribute = " <time=\"" + time_text + "\"";
            if (song.length_ms == 0) {
                attribute += style_ == ListStyle::kAttributes ? " fade=\"on\"" : " loops=\"2\"";
            }
            return line + attribute + ">";
        }
        if (play_time_ms == 0) return line;
        line += " <" + time_text + ">";
        if (style_ == ListStyle::kClassic && song.role == SongRole::kFinalBoss) {
            line += texts_.two_loops;  // text after the closing bracket is not part of the title
        }
        return line;
    }

    const DemoGame& game_;
    ListStyle style_;
    const LanguageTexts& texts_;
    ListLanguage language_;
    std::vector<std::string> lines_;
    int32_t hidden_song_ = -1;
    bool hidden_note_written_ = false;
};

}  // namespace

std::vector<std::string> TrackListLines(const DemoGame& game, ListStyle style,
                                        ListLanguage language, std::string_view game_title) {
    return ListWriter(game, style, language).Write(game_title);
}
