// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/settings_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <variant>

#include "model/comma_list.h"
#include "platform/atomic_file.h"

namespace {

constexpr std::string_view kFileName = "wicket.ini";
constexpr std::string_view kFileHeader = "# Wicket settings\r\nVERSION:=" WICKET_CAPTION "\r\n";

struct Line {
    std::string_view text;
    // Everything after the first ":=", untrimmed; nothing when the line has none.
    std::optional<std::string_view> value;
};

// Where a line's value goes, and how a folder's existence is checked.
struct ReadTarget {
    Settings& settings;
    MainWindowPlacement& placement;
    const std::function<bool(const std::string&)>& is_directory;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::optional<int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// The key's own default stands in for a rate or a length out of range.
int32_t CheckedInteger(const SettingKey& key, int32_t number) {
    switch (key.check) {
        case ValueCheck::KnownSampleRate:
            return std::find(kSampleRates.begin(), kSampleRates.end(), number) != kSampleRates.end()
                       ? number
                       : *ParseInteger(key.default_text);
        case ValueCheck::StereoMixPercent:
            return (number < 0 || number > 100) ? 0 : number;
        case ValueCheck::ListPosition:
            return (number > 4000 || number < -4000) ? 0 : number;
        case ValueCheck::FadeoutLength:
            return (number < 2000 || number > 30000) ? *ParseInteger(key.default_text) : number;
        case ValueCheck::None:
        case ValueCheck::ExistingFolder:
            break;
    }
    return number;
}

// Items are separated by ";"; one trailing separator ("/", or "\\" from a file
// written on Windows) is dropped from each item, except from a lone "/" that
// names the root. The new list replaces the old one and is never empty.
std::vector<std::string> ParseDirectoryList(std::string_view value) {
    std::string text(value);
    if (text.empty() || text.back() != ';') text += ';';
    std::vector<std::string> list;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(';', start);
        std::string item = text.substr(start, end - start);
        if (item.size() > 1 && (item.back() == '/' || item.back() == '\\')) item.pop_back();
        list.push_back(std::move(item));
        start = end + 1;
    }
    return list;
}

void ReadSortHistory(std::string_view value, std::array<int8_t, 6>& history) {
    const std::vector<std::string> items = SplitCommaList(value);
    const size_t count = std::min(items.size(), history.size());
    for (size_t i = 0; i < count; ++i) {
        // Only the low 8 bits are kept, as the places are signed bytes.
        if (const auto number = ParseInteger(items[i])) history[i] = static_cast<int8_t>(*number);
    }
}

void ReadLanguage(std::string_view value, Language& language) {
    if (value == "JP") {
        language = Language::JP;
    } else if (value == "EN") {
        language = Language::EN;
    } else if (value == "CN") {
        language = Language::CN;
    }
}

// Reads one line of `key` into its field. A flag follows the whole line: it
// is OFF when the line holds "OFF" anywhere. Every other type needs a value.
class KeyReader {
public:
    KeyReader(const SettingKey& key, const Line& line, ReadTarget& target)
        : key_(key), line_(line), target_(target) {}

    void operator()(bool Settings::*field) const {
        target_.settings.*field = line_.text.find("OFF") == std::string_view::npos;
    }
    void operator()(int32_t Settings::*field) const {
        if (const auto number = Integer()) target_.settings.*field = CheckedInteger(key_, *number);
    }
    void operator()(std::optional<int32_t> MainWindowPlacement::*field) const {
        if (const auto number = Integer()) target_.placement.*field = *number;
    }
    void operator()(std::string Settings::*field) const {
        if (!line_.value) return;
        const std::string text(*line_.value);
        if (key_.check == ValueCheck::ExistingFolder && !target_.is_directory(text)) return;
        target_.settings.*field = text;
    }
    void operator()(std::vector<std::string> Settings::*field) const {
        if (line_.value) target_.settings.*field = ParseDirectoryList(*line_.value);
    }
    void operator()(std::array<int8_t, 6> Settings::*field) const {
        if (line_.value) ReadSortHistory(*line_.value, target_.settings.*field);
    }
    void operator()(Language Settings::*field) const {
        if (line_.value) ReadLanguage(*line_.value, target_.settings.*field);
    }

private:
    std::optional<int32_t> Integer() const {
        return line_.value ? ParseInteger(*line_.value) : std::nullopt;
    }

    const SettingKey& key_;
    const Line& line_;
    ReadTarget& target_;
};

// The keys in the order the reader tries them.
const std::vector<const SettingKey*>& KeysByReadRank() {
    static const std::vector<const SettingKey*> keys = [] {
        std::vector<const SettingKey*> sorted;
        for (const SettingKey& key : SettingKeys()) sorted.push_back(&key);
        std::sort(sorted.begin(), sorted.end(), [](const SettingKey* a, const SettingKey* b) {
            return a->read_rank < b->read_rank;
        });
        return sorted;
    }();
    return keys;
}

bool Matches(const SettingKey& key, std::string_view line) {
    return key.match == KeyMatch::BeginsWith ? line.starts_with(key.match_text)
                                             : line.find(key.match_text) != std::string_view::npos;
}

void ApplyLine(std::string_view text, ReadTarget& target) {
    Line line{text, std::nullopt};
    if (const size_t mark = text.find(":="); mark != std::string_view::npos) {
        line.value = text.substr(mark + 2);
    }
    // A theme's folder name may hold another key's name; its own line wins.
    const bool theme_line = text.starts_with("THEME:=");
    for (const SettingKey* key : KeysByReadRank()) {
        if (theme_line ? key->name == "THEME" : Matches(*key, text)) {
            std::visit(KeyReader(*key, line, target), key->field);
            return;
        }
    }
}

// A value holding a line break would end its line early and could pass the rest
// off as another key; a blank takes the break's place.
std::string SingleLine(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::string LanguageText(Language language) {
    switch (language) {
        case Language::JP:
            return "JP";
        case Language::CN:
            return "CN";
        case Language::EN:
            break;
    }
    return "EN";
}

// A value as the file holds it.
struct ValueText {
    std::string operator()(bool flag) const { return OnOffText(flag); }
    std::string operator()(int32_t number) const { return std::to_string(number); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(const std::vector<std::string>& directories) const {
        std::string joined;
        for (size_t i = 0; i < directories.size(); ++i) {
            if (i > 0) joined += ';';
            joined += directories[i];
        }
        return joined;
    }
    std::string operator()(const std::array<int8_t, 6>& history) const {
        std::string joined;
        for (size_t i = 0; i < history.size(); ++i) {
            if (i > 0) joined += ',';
            joined += std::to_string(history[i]);
        }
        return joined;
    }
    std::string operator()(Language language) const { return LanguageText(language); }
};

// The text written for `key`: the window's value where a window owns the key,
// else the field's.
std::string KeyValueText(const SettingKey& key, const Settings& settings,
                         const SettingsWindowValues& windows) {
    if (!std::holds_alternative<std::monostate>(key.written_from)) {
        return std::visit(
            [&windows](auto member) -> std::string {
                if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                    return {};
                } else {
                    return ValueText{}(windows.*member);
                }
            },
            key.written_from);
    }
    return std::visit(
        [&settings](auto member) -> std::string {
            if constexpr (std::is_same_v<decltype(member),
                                         std::optional<int32_t> MainWindowPlacement::*>) {
                return {};  // the main window's place is always the window's own
            } else {
                return ValueText{}(settings.*member);
            }
        },
        key.field);
}

}  // namespace

MainWindowPlacement ApplySettingsText(std::string_view text, Settings& settings,
                                      const std::function<bool(const std::string&)>& is_directory) {
    MainWindowPlacement placement;
    ReadTarget target{settings, placement, is_directory};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ApplyLine(line, target);
        start = end + 1;
    }
    return placement;
}

std::string OnOffText(bool flag) { return flag ? "ON" : "OFF"; }

std::string FormatSettings(const Settings& settings, const SettingsWindowValues& windows) {
    std::string out(kFileHeader);
    std::string_view section;
    for (const SettingKey& key : SettingKeys()) {
        if (key.section != section) {
            section = key.section;
            out += "\r\n";
            out += section;
            out += "\r\n";
        }
        out += key.name;
        out += ":=";
        out += SingleLine(KeyValueText(key, settings, windows));
        out += "\r\n";
    }
    return out;
}

Settings::Settings() {
    MainWindowPlacement unused;
    const std::function<bool(const std::string&)> any_folder = [](const std::string&) {
        return true;
    };
    ReadTarget target{*this, unused, any_folder};
    for (const SettingKey& key : SettingKeys()) {
        if (std::holds_alternative<std::optional<int32_t> MainWindowPlacement::*>(key.field))
            continue;
        std::visit(KeyReader(key, Line{key.default_text, key.default_text}, target), key.field);
    }
}

MainWindowPlacement ReadSettings(const std::string& app_dir, Settings& settings) {
    return ReadSettings(app_dir, app_dir, settings);
}

MainWindowPlacement ReadSettings(const std::string& folder, const std::string& program_folder,
                                 Settings& settings) {
    const std::optional<std::string> bytes = ReadFileBytes(folder + std::string(kFileName));
    if (!bytes) return {};
    return ApplySettingsText(*bytes, settings, [&program_folder](const std::string& name) {
        if (name.empty()) return false;
        std::filesystem::path path(name);
        if (path.is_relative()) path = std::filesystem::path(program_folder) / path;
        std::error_code error;
        return std::filesystem::is_directory(path, error);
    });
}

std::string WriteSettings(const std::string& app_dir, const Settings& settings,
                          const SettingsWindowValues& windows) {
    return WriteFileAtomically(app_dir + std::string(kFileName), FormatSettings(settings, windows));
}
