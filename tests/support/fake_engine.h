// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/engine_api.h"

// The tables the fake engine answers from. Every field has a default, so that
// a table lists only what its test is about: {"zip", "Title", "1991"} or
// {.zip = "clone", .parent = "base", .roms = {...}, .clone = true}.
struct FakeRom {
    std::string name{};
    uint32_t crc = 0;
    int32_t size = 0;
};

struct FakeGame {
    std::string zip{};
    std::string desc{};
    std::string year{};
    std::string parent{};  // empty for a set without parent
    std::string maker{};
    int32_t board = 0;
    std::vector<FakeRom> roms{};
    bool clone = false;
};

struct FakeBoard {
    std::string system{};
    std::string hardware{};
};

// The engine the tests run the program on. It records every call but the text
// queries ("init", "run 0 5", "option 9 100", "int 7 1", "shutdown") and
// answers queries from its tables: a number query from `answers` when it
// names the query, else from the games, boards and ROM images; a text query
// from those tables, else `other_text`. Given a real engine, it records the
// calls and passes them on instead. Calls may come from any thread.
class FakeEngine final : public EngineApi {
public:
    std::vector<FakeGame> games;
    std::vector<FakeBoard> boards;
    int32_t reported_game_count = -1;      // -1: games.size()
    int32_t forced_rom_count = -1;         // when >= 0, every set claims this many files
    std::map<int32_t, int32_t> answers;    // number query -> answer, whatever the argument
    std::string other_text;                // the text of a query no table answers
    std::vector<std::string> voice_names;  // alone, the fake has voices when these are set
    bool record_calls = true;              // off where a benchmark asks millions of questions
    // Run after the call is recorded and outside the lock: a test may raise
    // engine events during a command, as the engine does during a load.
    std::function<void(int32_t command, int32_t argument)> on_run;
    std::function<void(int32_t option, int32_t value)> on_option;
    // Alone, the fake renders only when given this; it answers as arcsnd_render.
    std::function<int32_t(int32_t song, int32_t first_frame, int16_t* frames, int32_t frame_count)>
        on_render;

    FakeEngine() = default;
    explicit FakeEngine(std::unique_ptr<EngineApi> real) : real_(std::move(real)) {}
    // Copies the tables and answers; the copy starts with no calls and no hooks.
    FakeEngine(const FakeEngine& other)
        : games(other.games),
          boards(other.boards),
          reported_game_count(other.reported_game_count),
          forced_rom_count(other.forced_rom_count),
          answers(other.answers),
          other_text(other.other_text),
          voice_names(other.voice_names),
          record_calls(other.record_calls) {}
    FakeEngine& operator=(const FakeEngine&) = delete;

    int32_t Init(void* user, arcsnd_callback callback) override {
        Record("init");
        return real_ ? real_->Init(user, callback) : 0;
    }
    int32_t Run(int32_t command, int32_t argument) override {
        Record("run " + std::to_string(command) + " " + std::to_string(argument));
        if (on_run) on_run(command, argument);
        return real_ ? real_->Run(command, argument) : 0;
    }
    void SetOption(int32_t option, int32_t value) override {
        Record("option " + std::to_string(option) + " " + std::to_string(value));
        if (on_option) on_option(option, value);
        if (real_) real_->SetOption(option, value);
    }
    int32_t InfoInt(int32_t query, int32_t argument) override {
        // The text is built only when kept: a benchmark asks millions of these.
        if (record_calls) Record("int " + std::to_string(query) + " " + std::to_string(argument));
        if (real_) return real_->InfoInt(query, argument);
        const auto answer = answers.find(query);
        return answer != answers.end() ? answer->second : NumberFromTables(query, argument);
    }
    std::string InfoStr(int32_t query, int32_t argument) override {
        if (real_) return real_->InfoStr(query, argument);
        return TextFromTables(query, argument).value_or(other_text);
    }
    void Shutdown() override {
        Record("shutdown");
        if (real_) real_->Shutdown();
    }
    // The optional entry points pass through to a real engine; alone, the
    // fake has the render of on_render and the voices of its table.
    bool HasRender() const override { return real_ ? real_->HasRender() : bool(on_render); }
    int32_t Render(int32_t song, int32_t first_frame, int16_t* frames,
                   int32_t frame_count) override {
        if (real_) return real_->Render(song, first_frame, frames, frame_count);
        return on_render ? on_render(song, first_frame, frames, frame_count) : -1;
    }
    bool HasVoices() const override { return real_ ? real_->HasVoices() : !voice_names.empty(); }
    int32_t VoiceCount() override {
        return real_ ? real_->VoiceCount() : static_cast<int32_t>(voice_names.size());
    }
    std::string VoiceName(int32_t voice) override {
        if (real_) return real_->VoiceName(voice);
        return voice >= 0 && voice < VoiceCount() ? voice_names[static_cast<size_t>(voice)]
                                                  : std::string();
    }
    void MuteVoice(int32_t voice, bool muted) override {
        Record("mute " + std::to_string(voice) + " " + std::to_string(muted ? 1 : 0));
        if (real_) real_->MuteVoice(voice, muted);
    }

    std::vector<std::string> Calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    // The calls so far; the record starts again empty.
    std::vector<std::string> TakeCalls() {
        const std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }
    // The values set for `option`, in order.
    std::vector<int32_t> OptionValues(int32_t option) const {
        const std::string prefix = "option " + std::to_string(option) + " ";
        std::vector<int32_t> values;
        for (const std::string& call : Calls())
            if (call.starts_with(prefix)) values.push_back(std::stoi(call.substr(prefix.size())));
        return values;
    }
    // Adds a line of the test's own, to see it in order with the engine calls.
    void Note(std::string line) { Record(std::move(line)); }

private:
    void Record(std::string line) {
        if (!record_calls) return;
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(line));
    }

    // A game argument names a game; a ROM argument is image * 65536 + game.
    const FakeGame* GameAt(int32_t argument) const {
        if (argument < 0 || argument >= static_cast<int32_t>(games.size())) return nullptr;
        return &games[static_cast<size_t>(argument)];
    }
    const FakeRom* RomAt(int32_t argument) const {
        const FakeGame* game = GameAt(argument & 0xFFFF);
        const size_t image = static_cast<size_t>(argument >> 16);
        return game && image < game->roms.size() ? &game->roms[image] : nullptr;
    }

    int32_t NumberFromTables(int32_t query, int32_t argument) const {
        const FakeGame* game = GameAt(argument);
        const FakeRom* rom = RomAt(argument);
        switch (query) {
            case ARCSND_INFO_HAS_PARENT:
                return game && game->clone ? 1 : 0;
            case ARCSND_INFO_GAME_COUNT:
                return reported_game_count >= 0 ? reported_game_count
                                                : static_cast<int32_t>(games.size());
            case ARCSND_INFO_BOARD:
                return game ? game->board : 0;
            case ARCSND_INFO_ROM_COUNT:
                if (forced_rom_count >= 0) return forced_rom_count;
                return game ? static_cast<int32_t>(game->roms.size()) : 0;
            case ARCSND_INFO_ROM_SIZE:
                return rom ? rom->size : 0;
            case ARCSND_INFO_ROM_CRC:
                return rom ? static_cast<int32_t>(rom->crc) : 0;
            default:
                return 0;
        }
    }

    std::optional<std::string> TextFromTables(int32_t query, int32_t argument) const {
        if (query == ARCSND_TEXT_SYSTEM || query == ARCSND_TEXT_HARDWARE) {
            if (argument < 0 || argument >= static_cast<int32_t>(boards.size())) return {};
            const FakeBoard& board = boards[static_cast<size_t>(argument)];
            return query == ARCSND_TEXT_SYSTEM ? board.system : board.hardware;
        }
        if (query == ARCSND_TEXT_ROM_NAME) {
            const FakeRom* rom = RomAt(argument);
            return rom ? std::optional(rom->name) : std::nullopt;
        }
        const FakeGame* game = GameAt(argument);
        if (!game) return {};
        switch (query) {
            case ARCSND_TEXT_SET_NAME:
                return game->zip;
            case ARCSND_TEXT_TITLE:
                return game->desc;
            case ARCSND_TEXT_PARENT:
                return game->parent;
            case ARCSND_TEXT_MAKER:
                return game->maker;
            case ARCSND_TEXT_YEAR:
                return game->year;
            default:
                return {};
        }
    }

    std::unique_ptr<EngineApi> real_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};
