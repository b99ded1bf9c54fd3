// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/wav_file_name.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "arcsnd.h"
#include "model/engine_api.h"
#include "model/player_state.h"
#include "model/rom_list.h"

namespace {

enum class Encoding {
    Utf8,
    SingleByte,
    Cp932,
    Gbk,
};

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char second_low = 0x80, second_high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) second_low = 0xA0;   // no overlong forms
        if (lead == 0xED) second_high = 0x9F;  // no surrogates
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) second_low = 0x90;
        if (lead == 0xF4) second_high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (left < length || !InRange(byte(1), second_low, second_high)) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!InRange(byte(i), 0x80, 0xBF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

Encoding EncodingOf(std::string_view text, Language language) {
    if (IsValidUtf8(text)) return Encoding::Utf8;
    switch (language) {
        case Language::JP:
            return Encoding::Cp932;
        case Language::CN:
            return Encoding::Gbk;
        case Language::EN:
            break;
    }
    return Encoding::SingleByte;
}

size_t LengthAt(std::string_view text, size_t at, Encoding encoding) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const bool has_next = at + 1 < text.size();
    const auto next = has_next ? static_cast<unsigned char>(text[at + 1]) : 0;
    switch (encoding) {
        case Encoding::Utf8:
            return std::max<size_t>(1, Utf8SequenceLength(text, at));
        case Encoding::Cp932:
            if ((InRange(lead, 0x81, 0x9F) || InRange(lead, 0xE0, 0xFC)) && has_next &&
                (InRange(next, 0x40, 0x7E) || InRange(next, 0x80, 0xFC)))
                return 2;
            return 1;
        case Encoding::Gbk:
            if (InRange(lead, 0x81, 0xFE) && has_next &&
                (InRange(next, 0x40, 0x7E) || InRange(next, 0x80, 0xFE)))
                return 2;
            return 1;
        case Encoding::SingleByte:
            break;
    }
    return 1;
}

// A NUL would end the name early in the engine's buffer, so it goes too.
bool IsUnsafe(char c) { return c == '\0' || std::strchr("\\/:;<>*\"|?", c) != nullptr; }

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

std::string ThreeDigits(int32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.3d", number);
    return digits;
}

}  // namespace

int32_t SongOrder(const TrackList& list, int32_t list_position) {
    if (list_position < 0 || list.empty()) return -1;
    const size_t last = std::min(static_cast<size_t>(list_position), list.size() - 1);
    int32_t order = 0;
    for (size_t i = 0; i <= last; ++i)
        if (list[i].Song != -1) ++order;
    return order;
}

std::string ReplaceUnsafeCharacters(std::string_view text, Language language) {
    const Encoding encoding = EncodingOf(text, language);
    std::string result(text);
    for (size_t at = 0; at < result.size();) {
        const size_t length = LengthAt(text, at, encoding);
        if (length == 1 && IsUnsafe(result[at])) result[at] = '_';
        at += length;
    }
    return result;
}

std::string_view CutAtCharacter(std::string_view text, size_t max_bytes, Language language) {
    if (text.size() <= max_bytes) return text;
    const Encoding encoding = EncodingOf(text, language);
    size_t end = 0;
    while (end < text.size()) {
        const size_t length = LengthAt(text, end, encoding);
        if (end + length > max_bytes) break;
        end += length;
    }
    return text.substr(0, end);
}

std::optional<std::string> BuildWavFileName(const WavNameInput& input, int32_t capacity) {
    static constexpr std::string_view kExtension = ".wav";
    if (capacity <= 0) return std::nullopt;
    // The folder, "/", the extension and the terminator come first.
    const size_t fixed = input.wav_path.size() + 1 + kExtension.size() + 1;
    if (fixed > static_cast<size_t>(capacity)) return std::nullopt;
    const size_t room = static_cast<size_t>(capacity) - fixed;

    std::string text;
    if (input.use_pattern && input.list_loaded) {
        text = input.pattern;
        ReplaceAll(text, "%ZIP", input.zip);
        ReplaceAll(text, "%GDSC", input.desc);
        ReplaceAll(text, "%TNUM", ThreeDigits(input.current_song));
        ReplaceAll(text, "%SDSC", input.song_title);
        ReplaceAll(text, "%ORDR", input.song_order == -1 ? "---" : ThreeDigits(input.song_order));
        text = ReplaceUnsafeCharacters(text, input.language);
        text =
            std::string(CutAtCharacter(text, std::min(kWavPatternTextMax, room), input.language));
    } else {
        text = ReplaceUnsafeCharacters(input.set_name, input.language) + "-" +
               ThreeDigits(input.current_song);
        if (text.size() > room) return std::nullopt;
    }
    return input.wav_path + "/" + text + std::string(kExtension);
}

std::string WavFolder(const std::string& app_dir, const std::string& wav_path) {
    if (!wav_path.empty() && wav_path.front() == '/') return wav_path;
    return app_dir + wav_path;
}

WavNameInput GatherWavNameInput(EngineApi& engine, const Settings& settings,
                                const PlayerState& state, const GameCatalogue& catalogue,
                                const TrackList& track_list) {
    WavNameInput input;
    const int32_t game = engine.InfoInt(ARCSND_INFO_LOADED_GAME, 0);
    if (game >= 0 && game < catalogue.GameCount()) {
        input.zip = catalogue.games[static_cast<size_t>(game)].Zip;
        input.desc = catalogue.games[static_cast<size_t>(game)].Desc;
    }
    input.set_name = engine.InfoStr(ARCSND_TEXT_SET_NAME, game);
    input.wav_path = WavFolder(state.AppDir, settings.WAV_PATH);
    input.use_pattern = settings.USER_WAV_FILENAME;
    input.list_loaded = state.ListLoaded;
    input.pattern = settings.WAV_FILENAME_FORMAT;
    input.current_song = state.CurrentSong;
    input.song_title = state.SongTitle;
    input.song_order = SongOrder(track_list, state.ListPosition);
    input.language = settings.LANGUAGE;
    return input;
}

bool CopyWavFileName(char* buffer, int32_t capacity, const WavNameInput& input) {
    if (buffer == nullptr || capacity <= 0) return false;
    const std::optional<std::string> name = BuildWavFileName(input, capacity);
    if (!name) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, name->c_str(), name->size() + 1);
    return true;
}
