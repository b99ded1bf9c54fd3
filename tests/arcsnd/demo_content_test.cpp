// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_content.h"

#include <QByteArray>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

DemoGame Game(std::string set, std::string title, std::string parent, int32_t default_song,
              std::vector<std::pair<int32_t, int32_t>> songs) {
    DemoGame game;
    game.set_name = std::move(set);
    game.title = std::move(title);
    game.parent = std::move(parent);
    game.default_song = default_song;
    for (const auto& [number, length_ms] : songs) {
        game.songs.push_back(number);
        game.song_lengths_ms.push_back(length_ms);
    }
    game.highest_song = game.songs.empty() ? 0 : game.songs.back();
    return game;
}

// Songs 1..count without every fifth; every third ends as a short jingle and
// song 11 is a long piece that ends; the rest loop.
std::vector<std::pair<int32_t, int32_t>> Songs(int32_t count) {
    std::vector<std::pair<int32_t, int32_t>> songs;
    for (int32_t n = 1; n <= count; ++n) {
        if (n % 5 == 0) continue;
        songs.emplace_back(n, n % 3 == 0 ? 1500 + n * 120 : n == 11 ? 95300 : 0);
    }
    return songs;
}

// A catalogue shaped like the engine's: parents and clones, titles with
// characters that need care, gaps in the numbering, a game of 200 songs.
std::vector<DemoGame> Catalogue() {
    std::vector<DemoGame> games = {
        Game("crysdrgn", "Legend of the Crystal Dragon", "", 2, Songs(14)),
        Game("starfrc2", "Star Force II (Japan)", "", 4, Songs(16)),
        Game("zorvak", "Zorvak: The Ice Planet?", "", 1, Songs(12)),
        Game("twinbld", "Who Dares? / Twin Blade", "", 2, Songs(18)),
        Game("twinbldw", "Who Dares? / Twin Blade (World)", "twinbld", 2, Songs(18)),
        Game("rallyx", "The Rally X Turbo", "", 3, Songs(9)),
        Game("puzpop", "Puzzle Pop! Deluxe", "", 2, Songs(20)),
        Game("neonkn", "Neon Knights", "", 7, Songs(22)),
        Game("thndbolt", "Thunder Bolt", "", 2, Songs(13)),
        Game("skyraid", "Sky Raiders", "", 1, Songs(15)),
        Game("mahjpara", "Mahjong Paradise", "", 1, Songs(6)),
        Game("cosquest", "Cosmic Quest", "", 2, Songs(200)),
        Game("cosquestj", "Cosmic Quest (Japan)", "cosquest", 2, Songs(200)),
        Game("galvion", "Galvion", "", 1, {{0, 0}, {1, 0}, {2, 4000}}),
    };
    return games;
}

const DemoGame* FindGame(const std::vector<DemoGame>& games, const std::string& set) {
    for (const DemoGame& game : games) {
        if (game.set_name == set) return &game;
    }
    return nullptr;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<fs::path> FilesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const fs::path& path : FilesUnder(folder)) {
        if (path.extension() == extension) files.push_back(path);
    }
    return files;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "demo_content_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}

// ---- A reader of the track list format, strict enough to find faults ----

// Decimal with an optional sign, or "$" and hexadecimal digits; leading blanks
// allowed, nothing after.
std::optional<int32_t> ReadInteger(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    if (text.empty()) return std::nullopt;
    int base = 10;
    if (text[0] == '$') {
        base = 16;
        text.erase(0, 1);
    }
    if (text.empty() || text[0] == ' ' || (base == 16 && (text[0] == '-' || text[0] == '+')))
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, base);
    if (*end != '\0') return std::nullopt;
    return static_cast<int32_t>(value);
}

// [minutes ":"] seconds ["." fraction] in milliseconds, counting hundredths.
std::optional<int32_t> ReadTime(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    int32_t minutes = 0;
    const size_t colon = text.find(':');
    auto digits = [](const std::string& s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (colon != std::string::npos) {
        if (!digits(text.substr(0, colon))) return std::nullopt;
        minutes = std::stoi(text.substr(0, colon));
        text.erase(0, colon + 1);
    }
    std::string fraction;
    const size_t dot = text.find('.');
    if (dot != std::string::npos) {
        fraction = text.substr(dot + 1);
        text.resize(dot);
        if (!digits(fraction)) return std::nullopt;
    }
    if (!digits(text)) return std::nullopt;
    int32_t hundredths = 0;
    if (!fraction.empty())
        hundredths = (fraction[0] - '0') * 10 + (fraction.size() > 1 ? fraction[1] - '0' : 0);
    return (minutes * 60 + std::stoi(text)) * 1000 + hundredths * 10;
}

struct ListFeatures {
    bool version_line_1 = false;
    bool version_2 = false;
    bool no_version_line = false;
    bool hex_numbers = false;
    bool default_song = false;
    bool songmax = false;
    bool fixed_volume = false;
    bool comments = false;  // header comments and comment rows in the list
    bool hidden_song = false;
    bool hidden_comment = false;
    bool entities = false;
    bool two_sections = false;
    bool short_play_time_on_loop = false;  // a few seconds, so auto-advance is quick
    bool play_times = false;
};

// Reads one list and reports its faults through gtest; `f` gets what it uses.
void CheckList(const std::string& bytes, const DemoGame& game, ListFeatures& f) {
    std::set<int32_t> songs(game.songs.begin(), game.songs.end());
    std::map<int32_t, int32_t> lengths;
    for (size_t i = 0; i < game.songs.size(); ++i) lengths[game.songs[i]] = game.song_lengths_ms[i];

    int version = 1;
    bool in_main = false;
    int sections = 0;
    int entries = 0;
    bool saw_version_line = false;
    const std::vector<std::string> lines = SplitCrLf(bytes);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        SCOPED_TRACE("line " + std::to_string(n + 1) + ": " + line);
        if (!in_main) {
            if (line.starts_with("//")) {
                f.comments = true;
            } else {
                for (const char* directive :
                     {"$default=", "$songmax=", "$fixed_volume=", "$version="}) {
                    if (line.find(directive) == std::string::npos) continue;
                    const std::optional<int32_t> value =
                        ReadInteger(line.substr(line.find('=') + 1));
                    EXPECT_TRUE(value.has_value());
                    const std::string d = directive;
                    if (d == "$default=") {
                        f.default_song = true;
                        EXPECT_TRUE(songs.count(value.value_or(-1))) << "default song must exist";
                    } else if (d == "$songmax=") {
                        f.songmax = true;
                        EXPECT_EQ(game.highest_song, value.value_or(-1));
                    } else if (d == "$fixed_volume=") {
                        f.fixed_volume = true;
                        EXPECT_GE(value.value_or(-1), 1);
                        EXPECT_LE(value.value_or(999), 100);
                    } else {
                        saw_version_line = true;
                        version = value.value_or(0);
                        EXPECT_TRUE(version == 1 || version == 2);
                        f.version_line_1 |= version == 1;
                        f.version_2 |= version == 2;
                    }
                    break;
                }
            }
            if (line.find("$main") != std::string::npos) {
                in_main = true;
                ++sections;
            }
            continue;
        }
        if (line.find("$end") != std::string::npos) {
            in_main = false;
            continue;
        }
        if (line.empty() || (line[0] != '#' && line[0] != '$')) {
            f.comments = true;
            f.hidden_comment |= line.starts_with("//");
            f.entities |=
                line.find("&lt;") != std::string::npos || line.find("&LT;") != std::string::npos;
            continue;
        }
        const size_t space = line.find(' ');
        ASSERT_NE(std::string::npos, space) << "a song line needs a space after its number";
        std::optional<int32_t> number;
        if (line[0] == '$') {
            f.hex_numbers = true;
            const std::string hex = line.substr(1, space - 1);
            EXPECT_TRUE(!hex.empty() &&
                        hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos);
            number = ReadInteger(line.substr(0, space));
        } else {
            number = ReadInteger(line.substr(1, space - 1));
        }
        ASSERT_TRUE(number.has_value());
        EXPECT_TRUE(songs.count(*number)) << "song " << *number << " does not exist";
        const std::string rest = line.substr(space + 1);
        std::string title = rest;
        std::optional<int32_t> play_time_ms;
        const size_t open = rest.find('<');
        if (open != std::string::npos) {
            const size_t close = rest.find('>');
            ASSERT_NE(std::string::npos, close);
            const std::string inside = rest.substr(open + 1, close - open - 1);
            title = rest.substr(0, open);
            if (version == 1) {
                play_time_ms = ReadTime(inside);
                ASSERT_TRUE(play_time_ms.has_value()) << "invalid time";
                EXPECT_GE(*play_time_ms, 300);
            } else {
                const size_t time = inside.find("time");
                if (time != std::string::npos) {
                    const size_t q1 = inside.find('"', time);
                    const size_t q2 = inside.find('"', q1 + 1);
                    ASSERT_NE(std::string::npos, q2);
                    play_time_ms = ReadTime(inside.substr(q1 + 1, q2 - q1 - 1));
                    ASSERT_TRUE(play_time_ms.has_value()) << "invalid time";
                }
            }
        }
        title.erase(0, title.find_first_not_of(' '));
        title.erase(title.find_last_not_of(' ') + 1);
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(std::string::npos, title.find('>')) << "a raw > belongs in an entity";
        if (title.starts_with("//")) {
            f.hidden_song = true;
            continue;
        }
        ++entries;
        f.entities |=
            title.find("&lt;") != std::string::npos || title.find("&LT;") != std::string::npos;
        if (play_time_ms && *play_time_ms > 0) {
            f.play_times = true;
            const int32_t length_ms = lengths[*number];
            if (length_ms > 0) {
                // The song ends on its own a little before its play time.
                EXPECT_GT(*play_time_ms, length_ms);
                EXPECT_LE(*play_time_ms, length_ms + 3000);
            } else if (*play_time_ms <= 6000) {
                f.short_play_time_on_loop = true;
            }
        }
    }
    EXPECT_FALSE(in_main) << "the last main section is not closed";
    EXPECT_GE(sections, 1);
    EXPECT_GT(entries, 0);
    f.no_version_line |= !saw_version_line;
    f.two_sections |= sections >= 2;
}

class DemoContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_dir_ = MakeTempDir();
        ASSERT_FALSE(app_dir_.empty());
        ASSERT_EQ("", WriteDemoContent(app_dir_, games_));
    }
    void TearDown() override { fs::remove_all(app_dir_); }

    const std::vector<DemoGame> games_ = Catalogue();
    fs::path app_dir_;
};

TEST_F(DemoContentTest, WritesListsTitleTablesAndThemes) {
    for (const char* language : {"en", "jp", "cn"}) {
        SCOPED_TRACE(language);
        const fs::path folder = app_dir_ / "lists" / language;
        EXPECT_TRUE(fs::is_regular_file(folder / "titles.txt"));
        for (const fs::path& list : FilesWithExtension(folder, ".lst")) {
            EXPECT_NE(nullptr, FindGame(games_, list.stem().string())) << list;
        }
    }
    const size_t english = FilesWithExtension(app_dir_ / "lists/en", ".lst").size();
    EXPECT_GE(english * 3, games_.size() * 2) << "most games have a list";
    EXPECT_LT(english, games_.size()) << "some game shows how a game without a list looks";
    EXPECT_GE(FilesWithExtension(app_dir_ / "lists/jp", ".lst").size(), 2u);
    EXPECT_GE(FilesWithExtension(app_dir_ / "lists/cn", ".lst").size(), 2u);

    int themes = 0, with_back = 0, blending = 0;
    for (const auto& entry : fs::directory_iterator(app_dir_ / "theme")) {
        SCOPED_TRACE(entry.path().string());
        ++themes;
        for (const char* name : {"colors.ini", "digits.bmp", "level.bmp", "icons.bmp"}) {
            EXPECT_TRUE(fs::is_regular_file(entry.path() / name)) << name;
        }
        with_back += fs::exists(entry.path() / "back.bmp");
        for (const std::string& line : SplitCrLf(ReadBytes(entry.path() / "colors.ini"))) {
            std::string upper = line;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            blending += line.starts_with("DIGIT_BLEND:=") && upper == "DIGIT_BLEND:=ON";
        }
    }
    EXPECT_GE(themes, 2);
    EXPECT_GE(with_back, 1);
    EXPECT_GE(blending, 1);

    for (const fs::path& path : FilesUnder(app_dir_)) {
        EXPECT_NE(".part", path.extension().string()) << "temporary file left behind: " << path;
    }
}

TEST_F(DemoContentTest, SameCatalogueGivesTheSameBytes) {
    const fs::path again = MakeTempDir();
    ASSERT_EQ("", WriteDemoContent(again, games_));
    const std::vector<fs::path> first = FilesUnder(app_dir_);
    const std::vector<fs::path> second = FilesUnder(again);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(fs::relative(first[i], app_dir_), fs::relative(second[i], again));
        EXPECT_TRUE(ReadBytes(first[i]) == ReadBytes(second[i])) << first[i];
    }
    // Writing over an existing library replaces its files whole.
    ASSERT_EQ("", WriteDemoContent(again, games_));
    EXPECT_EQ(first.size(), FilesUnder(again).size());
    fs::remove_all(again);
}

TEST_F(DemoContentTest, TextFilesEndEveryLineWithCrLf) {
    for (const fs::path& path : FilesUnder(app_dir_)) {
        if (path.extension() == ".bmp") continue;
        SCOPED_TRACE(path.string());
        const std::string text = ReadBytes(path);
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ("\r\n", text.substr(text.size() - 2));
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
            }
        }
    }
}

uint32_t Le(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

int ThemeWidth(const fs::path& theme, const std::string& key, int fallback) {
    for (const std::string& line : SplitCrLf(ReadBytes(theme / "colors.ini"))) {
        if (line.starts_with(key + ":=")) return std::stoi(line.substr(key.size() + 2));
    }
    return fallback;
}

TEST_F(DemoContentTest, BitmapsAre24BitBottomUpWithPaddedRows) {
    for (const auto& entry : fs::directory_iterator(app_dir_ / "theme")) {
        const int digit_width = ThemeWidth(entry.path(), "DIGIT_WIDTH", 16);
        const int colon_width = ThemeWidth(entry.path(), "COLON_WIDTH", 8);
        const std::map<std::string, std::pair<uint32_t, uint32_t>> sizes = {
            {"digits.bmp", {22u * digit_width + colon_width, 22u}},
            {"level.bmp", {60u, 145u}},
            {"icons.bmp", {132u, 28u}},
            {"back.bmp", {377u, 161u}},
        };
        for (const auto& [name, size] : sizes) {
            const fs::path path = entry.path() / name;
            if (!fs::exists(path)) continue;
            SCOPED_TRACE(path.string());
            const std::string bmp = ReadBytes(path);
            ASSERT_GE(bmp.size(), 54u);
            EXPECT_EQ("BM", bmp.substr(0, 2));
            EXPECT_EQ(bmp.size(), Le(bmp, 2, 4));
            EXPECT_EQ(54u, Le(bmp, 10, 4));
            EXPECT_EQ(40u, Le(bmp, 14, 4));
            EXPECT_EQ(size.first, Le(bmp, 18, 4));
            EXPECT_EQ(size.second, Le(bmp, 22, 4)) << "positive height: rows bottom-up";
            EXPECT_EQ(1u, Le(bmp, 26, 2));
            EXPECT_EQ(24u, Le(bmp, 28, 2));
            EXPECT_EQ(0u, Le(bmp, 30, 4));
            const uint32_t row_size = (size.first * 3 + 3) / 4 * 4;
            EXPECT_EQ(row_size * size.second, Le(bmp, 34, 4));
            EXPECT_EQ(54 + row_size * size.second, bmp.size());
        }
    }
}

TEST_F(DemoContentTest, EveryDigitCellShowsItsOwnGlyph) {
    for (const auto& entry : fs::directory_iterator(app_dir_ / "theme")) {
        SCOPED_TRACE(entry.path().string());
        const int digit_width = ThemeWidth(entry.path(), "DIGIT_WIDTH", 16);
        const std::string bmp = ReadBytes(entry.path() / "digits.bmp");
        const uint32_t width = Le(bmp, 18, 4), height = Le(bmp, 22, 4);
        const uint32_t row_size = (width * 3 + 3) / 4 * 4;
        std::set<std::string> cells;
        for (int cell = 0; cell < 22; ++cell) {
            std::string pixels;
            for (uint32_t row = 0; row < height; ++row) {
                pixels += bmp.substr(54 + row * row_size + cell * digit_width * 3, digit_width * 3);
            }
            cells.insert(pixels);
        }
        EXPECT_EQ(22u, cells.size()) << "two cells of the digit strip are alike";
    }
}

TEST_F(DemoContentTest, LocalizedFilesAreInTheirCodePages) {
    for (const fs::path& path : FilesUnder(app_dir_ / "lists/en")) {
        const std::string text = ReadBytes(path);
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        })) << path;
    }
    for (const fs::path& path : FilesUnder(app_dir_ / "lists/jp")) {
        SCOPED_TRACE(path.string());
        const std::string bytes = ReadBytes(path);
        QStringDecoder decoder("CP932");
        ASSERT_TRUE(decoder.isValid());
        const QString text = decoder.decode(QByteArray::fromStdString(bytes));
        EXPECT_FALSE(decoder.hasError());
        EXPECT_NE(std::string::npos, bytes.find("\x81\xF4")) << "the music note";
        EXPECT_TRUE(text.contains(QChar(0x266A)));
    }
    for (const fs::path& path : FilesUnder(app_dir_ / "lists/cn")) {
        SCOPED_TRACE(path.string());
        const std::string bytes = ReadBytes(path);
        // GB2312 is ASCII plus pairs of bytes from A1 to FE.
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            if (lead < 0x80) continue;
            ASSERT_LT(i + 1, bytes.size());
            const auto trail = static_cast<unsigned char>(bytes[++i]);
            EXPECT_TRUE(lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE)
                << "at " << i;
        }
        QStringDecoder decoder("GBK");
        decoder.decode(QByteArray::fromStdString(bytes));
        EXPECT_FALSE(decoder.hasError());
    }
}

TEST_F(DemoContentTest, EveryListReadsCleanly) {
    for (const char* language : {"en", "jp", "cn"}) {
        for (const fs::path& path : FilesWithExtension(app_dir_ / "lists" / language, ".lst")) {
            SCOPED_TRACE(path.string());
            const DemoGame* game = FindGame(games_, path.stem().string());
            ASSERT_NE(nullptr, game);
            ListFeatures features;
            CheckList(ReadBytes(path), *game, features);
        }
    }
}

TEST_F(DemoContentTest, EnglishListsUseEveryPartOfTheFormat) {
    ListFeatures all;  // gathered over every list
    for (const fs::path& path : FilesWithExtension(app_dir_ / "lists/en", ".lst")) {
        SCOPED_TRACE(path.string());
        CheckList(ReadBytes(path), *FindGame(games_, path.stem().string()), all);
    }
    EXPECT_TRUE(all.version_line_1);
    EXPECT_TRUE(all.version_2);
    EXPECT_TRUE(all.no_version_line);
    EXPECT_TRUE(all.hex_numbers);
    EXPECT_TRUE(all.default_song);
    EXPECT_TRUE(all.songmax);
    EXPECT_TRUE(all.fixed_volume);
    EXPECT_TRUE(all.comments);
    EXPECT_TRUE(all.hidden_song);
    EXPECT_TRUE(all.hidden_comment);
    EXPECT_TRUE(all.entities);
    EXPECT_TRUE(all.two_sections);
    EXPECT_TRUE(all.short_play_time_on_loop);
    EXPECT_TRUE(all.play_times);
}

TEST_F(DemoContentTest, TitleTableLinesNameKnownSets) {
    std::map<std::string, size_t> titled;
    for (const char* language : {"en", "jp", "cn"}) {
        SCOPED_TRACE(language);
        for (const std::string& raw :
             SplitCrLf(ReadBytes(app_dir_ / "lists" / language / "titles.txt"))) {
            if (raw.starts_with("//")) continue;
            std::string line = raw;
            line.erase(0, line.find_first_not_of(std::string(" \t")));
            line.erase(line.find_last_not_of(std::string(" \t")) + 1);
            if (line.empty()) continue;
            const size_t tab = line.find('\t');
            ASSERT_NE(std::string::npos, tab) << raw;
            EXPECT_NE(nullptr, FindGame(games_, line.substr(0, tab))) << raw;
            EXPECT_GT(line.size(), tab + 1) << "empty title: " << raw;
            ++titled[language];
        }
    }
    EXPECT_EQ(games_.size(), titled["jp"]) << "every game has a Japanese title";
    EXPECT_GE(titled["cn"], 2u);
    EXPECT_GE(titled["en"], 1u) << "The Rally X Turbo sorts under R";
}

TEST(DemoContent, RefusesBadInputAndWritesNothing) {
    struct Case {
        const char* name;
        DemoGame game;
    };
    DemoGame uneven = Game("uneven", "Uneven", "", 1, {{1, 0}, {2, 0}});
    uneven.song_lengths_ms.pop_back();
    const Case cases[] = {
        {"parent folder", Game("../escape", "Escape", "", 1, {{1, 0}})},
        {"sub folder", Game("a/b", "Slash", "", 1, {{1, 0}})},
        {"empty name", Game("", "Nameless", "", 1, {{1, 0}})},
        {"hidden file", Game(".lst", "Dot", "", 1, {{1, 0}})},
        {"lengths missing", uneven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path app_dir = MakeTempDir();
        EXPECT_NE("", WriteDemoContent(app_dir, {Catalogue()[0], c.game}));
        EXPECT_TRUE(FilesUnder(app_dir).empty());
        EXPECT_TRUE(FilesUnder(app_dir.parent_path() / "escape.lst").empty());
        fs::remove_all(app_dir);
    }
}

TEST(DemoContent, ReportsAFolderThatCannotBeMade) {
    const fs::path dir = MakeTempDir();
    const fs::path blocker = dir / "app";
    std::ofstream(blocker) << "a file where the app folder should be";
    EXPECT_NE("", WriteDemoContent(blocker, Catalogue()));
    fs::remove_all(dir);
}

}  // namespace
