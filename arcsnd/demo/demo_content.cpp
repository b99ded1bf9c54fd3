// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_content.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "demo_themes.h"
#include "file_output.h"
#include "game_title_translation.h"
#include "katakana_reading.h"
#include "legacy_text.h"
#include "track_list_text.h"

namespace fs = std::filesystem;

namespace {

// One game in seven has no track list, so that the library shows games
// without one.
bool HasList(size_t game_index, const DemoGame& game) {
    // Indices 5, 12, 19 and so on are skipped, as is any game with no songs; e.g. of 14 games,
    // indices 5 and 12 get no list.
    return game_index % 7 != 5 && !game.songs.empty();
}
// Caps on how many listed parentless games also get a Japanese or a Chinese list, taken in
// catalogue order.
constexpr size_t kJapaneseLists = 4;
constexpr size_t kChineseLists = 3;

// Set names become file names: letters, digits, "_", "-" and "." only, and
// never a name that leaves the folder.
bool IsSafeSetName(const std::string& name) {
    // A leading dot rules out "." and ".." as names; since only letters, digits, "_", "-" and "."
    // pass the next test, no path separator can get in.
    if (name.empty() || name.front() == '.' || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// A title as one line of text: control characters (a TAB would split a
// field) become blanks; for the Japanese and Chinese tables only ASCII is kept.
std::string CleanTitle(std::string_view title, bool ascii_only) {
    std::string out;
    for (char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // Each byte below 0x20 or DEL becomes one blank; bytes of 0x80 and above are dropped when
        // ascii_only, so a multibyte UTF-8 character vanishes whole instead of leaving part of a
        // sequence.
        if (byte < 0x20 || byte == 0x7F) {
            out.push_back(' ');
        } else if (byte < 0x80 || !ascii_only) {
            out.push_back(c);
        }
    }
    return out;
}

// Files are collected in memory and written only after Build has succeeded, so an encoding failure
// writes none of them.
struct PendingFile {
    fs::path relative_path;
    std::string bytes;
};

// Build must run before Files is read; when Build fails, error_ holds the message it returns.
class ContentBuilder {
public:
    // Only a reference is kept: the games vector must outlive the builder.
    explicit ContentBuilder(const std::vector<DemoGame>& games) : games_(games) {}

    std::optional<std::string> Build() {
        std::vector<const DemoGame*> japanese, chinese;
        size_t listed = 0;
        for (size_t i = 0; i < games_.size(); ++i) {
            const DemoGame& game = games_[i];
            if (!HasList(i, game)) continue;
            // Styles rotate over listed games only, so skipped games do not shift the cycle; the
            // pair is stored so the Japanese and Chinese lists of a game use its English style.
            const auto style = static_cast<ListStyle>(listed++ % kListStyleCount);
            styles_.emplace_back(&game, style);
            AddText("lists/en/" + game.set_name + ".lst",
                    JoinCrLf(TrackListLines(game, style, ListLanguage::kEnglish,
                                            CleanTitle(game.title, false))));
            // Only parentless games qualify, and they are all listed ones, so StyleOf finds each
            // of them.
            if (game.parent.empty() && japanese.size() < kJapaneseLists) japanese.push_back(&game);
            if (game.parent.empty() && chinese.size() < kChineseLists) chinese.push_back(&game);
        }
        AddText("lists/en/titles.txt", EnglishTitles());

        for (const DemoGame* game : japanese) {
            const std::string title = JapaneseGameTitle(CleanTitle(game->title, true));
            // An encoding failure stops Build at once, with error_ already set by AddLegacy.
            if (!AddLegacy(
                    "lists/jp/" + game->set_name + ".lst",
                    JoinCrLf(TrackListLines(*game, StyleOf(game), ListLanguage::kJapanese, title)),
                    LegacyCharset::kShiftJis)) {
                return error_;
            }
        }
        if (!AddLegacy("lists/jp/titles.txt", JapaneseTitles(), LegacyCharset::kShiftJis))
            return error_;

        for (const DemoGame* game : chinese) {
            std::string title = ChineseGameTitle(CleanTitle(game->title, true));
            // With no Chinese title the cleaned ASCII title is used instead, which GB2312 can
            // hold.
            if (title.empty()) title = CleanTitle(game->title, true);
            if (!AddLegacy(
                    "lists/cn/" + game->set_name + ".lst",
                    JoinCrLf(TrackListLines(*game, StyleOf(game), ListLanguage::kChinese, title)),
                    LegacyCharset::kGb2312)) {
                return error_;
            }
        }
        if (!AddLegacy("lists/cn/titles.txt", ChineseTitles(), LegacyCharset::kGb2312))
            return error_;

        // Theme files are copied as drawn, under theme/<folder>/.
        for (const DemoTheme& theme : DemoThemes()) {
            for (const ThemeFile& file : theme.files) {
                files_.push_back({fs::path("theme") / theme.folder / file.name, file.bytes});
            }
        }
        // nullopt means success; a string is the error message.
        return std::nullopt;
    }

    const std::vector<PendingFile>& Files() const { return files_; }

private:
    // Linear search through the listed games; kClassic is returned only for a game that was never
    // listed.
    ListStyle StyleOf(const DemoGame* game) const {
        for (const auto& [listed_game, style] : styles_) {
            if (listed_game == game) return style;
        }
        return ListStyle::kClassic;
    }

    void AddText(const std::string& path, std::string text) {
        files_.push_back({path, std::move(text)});
    }

    // When the UTF-8 text has a character the code page cannot hold, nothing is added and the path
    // is named in error_.
    bool AddLegacy(const std::string& path, const std::string& utf8, LegacyCharset charset) {
        std::optional<std::string> bytes = EncodeLegacy(utf8, charset);
        if (!bytes) {
            error_ = "Cannot encode " + path + " in its code page";
            return false;
        }
        files_.push_back({path, std::move(*bytes)});
        return true;
    }

    // Only titles starting with "The ", "A " or "An " get a line, with the article moved to the
    // end as sort key, e.g. "Lost Chip, The" for "The Lost Chip"; other games get no line.
    std::string EnglishTitles() const {
        std::vector<std::string> lines = {
            "// Title table: set name, TAB, the title to show, and optionally TAB and a sort key.",
            "// Titles with a leading article sort by the word after it.",
            "",
        };
        for (const DemoGame& game : games_) {
            const std::string title = CleanTitle(game.title, false);
            for (std::string_view article : {"The ", "A ", "An "}) {
                // The length test skips a title that is only the article, so the sort key is never
                // empty.
                if (title.size() > article.size() && title.starts_with(article)) {
                    const std::string rest = title.substr(article.size());
                    lines.push_back(game.set_name + "\t" + title + "\t" + rest + ", " +
                                    std::string(article.substr(0, article.size() - 1)));
                    break;
                }
            }
        }
        return JoinCrLf(lines);
    }

    std::string JapaneseTitles() const {
        std::vector<std::string> lines = {
            "// 日本語タイトル表 ♪",
            "// セット名<TAB>タイトル<TAB>並べ替え用の読み (省略するとタイトル順)",
            "",
        };
        // Only the first clone with a Japanese title gets a trailing TAB, so the table shows one
        // line with an empty third field.
        bool trailing_tab_shown = false;
        for (size_t i = 0; i < games_.size(); ++i) {
            const DemoGame& game = games_[i];
            const std::string title = JapaneseGameTitle(CleanTitle(game.title, true));
            if (title.empty()) continue;
            std::string line = game.set_name + "\t" + title;
            if (game.parent.empty()) {
                // Parentless games get the hiragana form of their title as sort key.
                line += "\t" + KatakanaToHiragana(title);
            } else if (!trailing_tab_shown) {
                line += "\t";  // trimmed away on reading: still two fields
                trailing_tab_shown = true;
            }
            // Blanks before a line are trimmed away too.
            lines.push_back(i == 0 ? "  " + line : line);
        }
        return JoinCrLf(lines);
    }

    std::string ChineseTitles() const {
        std::vector<std::string> lines = {
            "// 中文标题表",
            "// 套件名<TAB>标题",
            "",
        };
        // As in the Japanese table, only the first line with a title ends in an extra TAB.
        bool trailing_tab_shown = false;
        for (const DemoGame& game : games_) {
            const std::string title = ChineseGameTitle(CleanTitle(game.title, true));
            if (title.empty()) continue;
            std::string line = game.set_name + "\t" + title;
            if (!trailing_tab_shown) {
                line += "\t";
                trailing_tab_shown = true;
            }
            lines.push_back(line);
        }
        return JoinCrLf(lines);
    }

    const std::vector<DemoGame>& games_;
    std::vector<std::pair<const DemoGame*, ListStyle>> styles_;
    std::vector<PendingFile> files_;
    std::string error_;
};

}  // namespace

// Every game is checked before anything is built, so a bad name or a length mismatch writes no
// file.
std::string WriteDemoContent(const fs::path& app_dir, const std::vector<DemoGame>& games) {
    for (const DemoGame& game : games) {
        if (!IsSafeSetName(game.set_name)) return "Invalid set name \"" + game.set_name + "\"";
        if (game.songs.size() != game.song_lengths_ms.size()) {
            return "Set " + game.set_name + " has " + std::to_string(game.songs.size()) +
                   " songs but " + std::to_string(game.song_lengths_ms.size()) + " song lengths";
        }
    }
    ContentBuilder builder(games);
    if (std::optional<std::string> error = builder.Build()) return *error;
    for (const PendingFile& file : builder.Files()) {
        // Files are written one by one and the first failure stops the loop; files written before
        // it stay on disk.
        std::string error = WriteFileWhole(app_dir / file.relative_path, file.bytes);
        if (!error.empty()) return error;
    }
    return {};
}
