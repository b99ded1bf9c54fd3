// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/track_list_file.h"

#include "model/player_state.h"
#include "platform/file_locations.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int32_t kMinimumVersion1PlayTimeMs = 300;
constexpr int64_t kOneHourMs = 3600000;
constexpr int32_t kLongestPlayTimeMs = 3599000;

// Line breaks inside messages are LF CR, in that order, as the boxes have
// always shown them.
constexpr std::string_view kBreak = "\n\r";
constexpr std::string_view kTrackListHead = "Found an error in the track list.   ";
constexpr std::string_view kListFileHead = "Found an error in the list file.   ";
constexpr std::string_view kVersionHead =
    WICKET_CAPTION " doesn't support this version of lst file properly.   ";
constexpr std::string_view kMessageEnd = "  ";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Blanks before the number are allowed, nothing after it: a decimal with an
// optional sign, or "$" and hexadecimal digits. Values outside int32 fail.
std::optional<int32_t> ReadInteger(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if (text.front() == '$') {
        text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
        int64_t value = 0;
        for (char c : text) {
            const int digit = HexDigit(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
            if (value > INT32_MAX) return std::nullopt;
        }
        return static_cast<int32_t>(value);
    }
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!AllDigits(text)) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Digits to a number that stops growing past `cap`, so that any length of
// digits is safe; callers clamp the result anyway.
int64_t SaturatedValue(std::string_view digits, int64_t cap) {
    int64_t value = 0;
    for (char c : digits) value = std::min(value * 10 + (c - '0'), cap);
    return value;
}

// [minutes ":"] seconds ["." fraction], blanks around ignored. The first two
// fraction digits count as hundredths. An hour or more becomes 59:59.
std::optional<int32_t> ReadPlayTime(std::string_view text) {
    text = Trim(text);
    std::string_view minutes_text;
    std::string_view rest = text;
    if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        minutes_text = text.substr(0, colon);
        rest = text.substr(colon + 1);
        if (!AllDigits(minutes_text)) return std::nullopt;
    }
    std::string_view seconds_text = rest;
    std::string_view fraction_text;
    const size_t dot = rest.find('.');
    if (dot != std::string_view::npos) {
        seconds_text = rest.substr(0, dot);
        fraction_text = rest.substr(dot + 1);
        if (!AllDigits(fraction_text)) return std::nullopt;
    }
    // A second ":" or any other character fails here.
    if (!AllDigits(seconds_text)) return std::nullopt;

    int64_t hundredths = 0;
    if (!fraction_text.empty()) hundredths = (fraction_text[0] - '0') * 10;
    if (fraction_text.size() >= 2) hundredths += fraction_text[1] - '0';

    constexpr int64_t kCap = 1000000;
    const int64_t ms =
        (SaturatedValue(minutes_text, kCap) * 60 + SaturatedValue(seconds_text, kCap)) * 1000 +
        hundredths * 10;
    return ms >= kOneHourMs ? kLongestPlayTimeMs : static_cast<int32_t>(ms);
}

// Replaces "&lt;" and "&gt;", in any letter case, by "<" and ">".
std::string ReplaceEntities(std::string_view text) {
    auto entity_at = [&](size_t i) -> char {
        if (i + 4 > text.size() || text[i] != '&' || text[i + 3] != ';') return 0;
        const char a = static_cast<char>(text[i + 1] | 0x20);
        const char b = static_cast<char>(text[i + 2] | 0x20);
        if (b != 't') return 0;
        if (a == 'l') return '<';
        if (a == 'g') return '>';
        return 0;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const char c = entity_at(i)) {
            out += c;
            i += 4;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string LineMessage(std::string_view detail, int line) {
    std::string message{kTrackListHead};
    message += kBreak;
    message += kBreak;
    message += detail;
    message += std::to_string(line);
    message += kMessageEnd;
    return message;
}

TrackListError MakeError(TrackListFault fault, int line, int version) {
    TrackListError error;
    error.fault = fault;
    switch (fault) {
        case TrackListFault::PlayTimeInvalid:
            error.message = LineMessage("Play time is not valid - Line: ", line);
            break;
        case TrackListFault::PlayTimeTooShort:
            error.message =
                LineMessage("Play time has to be longer than 0.3 second. - Line: ", line);
            break;
        case TrackListFault::PlayTimeInvalidV2:
            error.message = LineMessage("Line: ", line);
            break;
        case TrackListFault::UnsupportedVersion:
            error.message = std::string{kVersionHead};
            error.message += kBreak;
            error.message += kBreak;
            error.message += "List format version: " + std::to_string(version);
            error.message += kMessageEnd;
            break;
        case TrackListFault::InvalidNumber:
            error.message = std::string{kListFileHead};
            error.message += kBreak;
            error.message += "Invalid Number - Line : " + std::to_string(line);
            error.message += kMessageEnd;
            break;
        case TrackListFault::None:
        case TrackListFault::ReadFailed:
            break;
    }
    return error;
}

struct Directive {
    std::string_view text;
    int32_t TrackListLoad::*field;  // nullptr: the format version
};

constexpr Directive kDirectives[] = {
    {"$default=", &TrackListLoad::default_song},
    {"$songmax=", &TrackListLoad::highest_song},
    {"$fixed_volume=", &TrackListLoad::list_fixed_volume},
    {"$version=", nullptr},
};

class Parser {
public:
    TrackListLoad Run(std::string_view bytes) {
        int line_number = 0;
        while (!bytes.empty()) {
            const size_t end = bytes.find('\n');
            std::string_view line = bytes.substr(0, end);
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++line_number;
            const bool go_on = in_main_ ? MainLine(line) : HeaderLine(line);
            if (!go_on) {
                result_.error = MakeError(fault_, line_number, version_);
                result_.loaded = fault_ == TrackListFault::InvalidNumber;
                return std::move(result_);
            }
        }
        result_.loaded = line_number > 0;
        return std::move(result_);
    }

private:
    bool Fail(TrackListFault fault) {
        fault_ = fault;
        return false;
    }

    bool HeaderLine(std::string_view line) {
        if (!line.starts_with("//")) {
            for (const Directive& directive : kDirectives) {
                if (!Contains(line, directive.text)) continue;
                const std::optional<int32_t> value = ReadInteger(line.substr(line.find('=') + 1));
                if (!value) return Fail(TrackListFault::InvalidNumber);
                (directive.field ? result_.*directive.field : version_) = *value;
                break;
            }
        }
        if (Contains(line, "$main")) in_main_ = true;
        return true;
    }

    bool MainLine(std::string_view line) {
        if (Contains(line, "$end")) {
            in_main_ = false;
            return true;
        }
        TrackListEntry entry;
        std::string_view text = line;
        if (line.starts_with('#') || line.starts_with('$')) {
            const size_t space = line.find(' ');
            if (space == std::string_view::npos) return Fail(TrackListFault::InvalidNumber);
            const bool hexadecimal = line.front() == '$';
            // "$" stays with the number: it is what marks it hexadecimal.
            const std::string_view number_text =
                hexadecimal ? line.substr(0, space) : line.substr(1, space - 1);
            const std::optional<int32_t> song = ReadInteger(number_text);
            if (!song) return Fail(TrackListFault::InvalidNumber);
            entry.Song = *song;
            if (hexadecimal) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%.3d", *song);
                entry.NumberText = digits;
            } else {
                entry.NumberText = std::string{number_text};
            }
            text = line.substr(space + 1);
            if (const size_t open = text.find('<'); open != std::string_view::npos) {
                if (!ReadTime(text.substr(open + 1), entry.PlayTime)) return false;
                text = Trim(text.substr(0, open));
            }
        }
        if (text.starts_with("//")) return true;
        entry.Title = ReplaceEntities(text);
        result_.entries.push_back(std::move(entry));
        return true;
    }

    // `after_open` is the text after the first "<"; its attribute runs up to
    // the next ">" (none: an empty attribute).
    bool ReadTime(std::string_view after_open, int32_t& play_time_ms) {
        const size_t close = after_open.find('>');
        const std::string_view attribute =
            close == std::string_view::npos ? std::string_view{} : after_open.substr(0, close);
        if (version_ == 1) {
            const std::optional<int32_t> ms = ReadPlayTime(attribute);
            if (!ms) return Fail(TrackListFault::PlayTimeInvalid);
            if (*ms < kMinimumVersion1PlayTimeMs) return Fail(TrackListFault::PlayTimeTooShort);
            play_time_ms = *ms;
            return true;
        }
        if (version_ == 2) {
            const size_t word = attribute.find("time");
            if (word == std::string_view::npos) return true;
            const size_t first_quote = attribute.find('"', word);
            const size_t second_quote = first_quote == std::string_view::npos
                                            ? std::string_view::npos
                                            : attribute.find('"', first_quote + 1);
            if (second_quote == std::string_view::npos)
                return Fail(TrackListFault::PlayTimeInvalidV2);
            const std::optional<int32_t> ms =
                ReadPlayTime(attribute.substr(first_quote + 1, second_quote - first_quote - 1));
            if (!ms) return Fail(TrackListFault::PlayTimeInvalidV2);
            play_time_ms = *ms;
            return true;
        }
        return Fail(TrackListFault::UnsupportedVersion);
    }

    TrackListLoad result_;
    bool in_main_ = false;
    int32_t version_ = 1;
    TrackListFault fault_ = TrackListFault::None;
};

}  // namespace

TrackListLoad ParseTrackList(std::string_view bytes) { return Parser{}.Run(bytes); }

TrackListLoad LoadTrackList(const std::string& path) {
    const QString file_name = QFile::decodeName(QByteArray::fromStdString(path));
    if (!QFileInfo::exists(file_name)) return {};

    QFile file(file_name);
    std::string bytes;
    bool read_failed = !file.open(QIODevice::ReadOnly);
    while (!read_failed) {
        char chunk[65536];
        const qint64 count = file.read(chunk, sizeof chunk);
        if (count < 0) read_failed = true;
        if (count <= 0) break;
        bytes.append(chunk, static_cast<size_t>(count));
    }
    if (!read_failed) return ParseTrackList(bytes);

    // Keep the whole lines that arrived before the failure.
    const size_t last_break = bytes.rfind('\n');
    bytes.resize(last_break == std::string::npos ? 0 : last_break + 1);
    TrackListLoad load = ParseTrackList(bytes);
    if (load.error.fault == TrackListFault::None) {
        load.loaded = false;
        load.error.fault = TrackListFault::ReadFailed;
        load.error.message = std::string{kTrackListHead};
        load.error.message += kBreak;
        load.error.message += kBreak;
        load.error.message += "Cannot read " + path + ": " + file.errorString().toStdString() +
                              std::string{kMessageEnd};
    }
    return load;
}

std::string TrackListPath(const std::string& app_dir, const std::string& list_folder,
                          const std::string& zip) {
    const bool unsafe = zip.empty() || zip == "." || zip == ".." ||
                        zip.find_first_of(std::string_view{"/\\\0", 3}) != std::string::npos;
    if (unsafe) return {};
    return app_dir + list_folder + zip + ".lst";
}

bool ApplyTrackListLoad(TrackListLoad&& load, PlayerState& state, TrackList& track_list) {
    track_list = std::move(load.entries);
    state.DefaultSong = load.default_song;
    state.HighestSong = load.highest_song;
    state.ListFixedVolume = load.list_fixed_volume;
    return load.loaded;
}

bool Load_List(const std::string& zip, PlayerState& state, TrackList& track_list,
               TrackListError* error) {
    // The user's own list of a game comes before the one installed with the program.
    const std::string folder =
        FirstFolderHolding(DataFolders(state), state.ListFolder + zip + ".lst");
    const std::string path = TrackListPath(folder, state.ListFolder, zip);
    TrackListLoad load = path.empty() ? TrackListLoad{} : LoadTrackList(path);
    if (error) *error = load.error;
    return ApplyTrackListLoad(std::move(load), state, track_list);
}

std::string PlayTimeText(int32_t play_time_ms) {
    if (play_time_ms <= 0) return {};
    const int minutes = play_time_ms / 60000;
    const int seconds = play_time_ms % 60000 / 1000;
    const int hundredths = play_time_ms % 1000 / 10;
    char text[32];
    if (hundredths == 0) {
        std::snprintf(text, sizeof text, "%.2d:%.2d", minutes, seconds);
    } else if (hundredths % 10 == 0) {
        std::snprintf(text, sizeof text, "%.2d:%.2d.%d", minutes, seconds, hundredths / 10);
    } else {
        std::snprintf(text, sizeof text, "%.2d:%.2d.%.2d", minutes, seconds, hundredths);
    }
    return text;
}
