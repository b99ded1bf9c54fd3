// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_event_handler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstring>
#include <thread>

#include "arcsnd.h"
#include "model/player_state.h"
#include "model/settings.h"
#include "recording_event_target.h"

namespace {

// Runs `raise` on a thread of its own, as an engine thread would, and waits for it.
template <typename F>
void OnEngineThread(F raise) {
    std::thread engine_thread(raise);
    engine_thread.join();
}

class EngineEventHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { SetEngineEventSink(&handler_); }
    void TearDown() override { SetEngineEventSink(nullptr); }

    PlayerState state_;
    Settings settings_;
    RecordingEventTarget target_{state_};
    EngineEventHandler handler_{state_, settings_, target_};
};

TEST_F(EngineEventHandlerTest, EventsFromAnotherThreadTakeEffectOnTheUiThreadInOrder) {
    state_.Loading = true;
    state_.CurrentSong = 7;
    OnEngineThread([] {
        EngineCallback(nullptr, ARCSND_EVENT_WANT_PUMP, nullptr, 0);
        EngineCallback(nullptr, ARCSND_EVENT_GAME_READY, nullptr, 0);
        EngineCallback(nullptr, ARCSND_EVENT_UNLOADED, nullptr, 0);
    });
    EXPECT_TRUE(target_.calls.empty());
    EXPECT_TRUE(state_.Loading);
    EXPECT_FALSE(state_.PumpEnabled);

    QCoreApplication::processEvents();
    EXPECT_EQ((std::vector<std::string>{"MarkPlaying", "ShowSongName 7", "enable", "disable"}),
              target_.calls);
    EXPECT_FALSE(state_.Loading);
    EXPECT_FALSE(state_.GameLoaded);
    EXPECT_FALSE(state_.PumpEnabled);  // 12 came after 6
    EXPECT_EQ(-1, state_.CurrentSong);
}

TEST_F(EngineEventHandlerTest, AnEventOnTheUiThreadComesAfterTheOnesStillQueued) {
    state_.Loading = true;
    state_.CurrentSong = 2;
    OnEngineThread([] { EngineCallback(nullptr, ARCSND_EVENT_GAME_READY, nullptr, 0); });
    EXPECT_EQ(0, EngineCallback(nullptr, ARCSND_EVENT_UNLOADED, nullptr, 0));
    EXPECT_EQ((std::vector<std::string>{"MarkPlaying", "ShowSongName 2", "enable", "disable",
                                        "messages"}),
              target_.calls);
    target_.calls.clear();
    QCoreApplication::processEvents();  // the hand-over finds nothing left
    EXPECT_TRUE(target_.calls.empty());
}

TEST_F(EngineEventHandlerTest, UiThreadResultsAndMessageProcessingByType) {
    handler_.SetRomFileFinder(
        [](char*, int32_t, const std::vector<std::string>&, const std::string&) {
            return EngineEventHandler::RomFileResult{1, "roms/a.zip"};
        });
    struct Case {
        int32_t type;
        int32_t result;
        bool messages;
    };
    const Case cases[] = {
        {ARCSND_EVENT_LOAD_FAILED, -1, false},
        {ARCSND_EVENT_SONG_STARTED, 0, true},
        {ARCSND_EVENT_WANT_PUMP, 0, true},
        {ARCSND_EVENT_SONG_ENDED, 0, true},
        {ARCSND_EVENT_FILE_WANTED, 1, false},
        {ARCSND_EVENT_WAV_NAME, 0, true},
        {3, 0, false},
        {13, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        target_.calls.clear();
        char buffer[32] = "a.zip";
        EXPECT_EQ(c.result, EngineCallback(nullptr, c.type, buffer, sizeof buffer));
        const bool processed = !target_.calls.empty() && target_.calls.back() == "messages";
        EXPECT_EQ(c.messages, processed);
    }
}

TEST_F(EngineEventHandlerTest, FileRequestOffTheUiThreadReadsThePublishedView) {
    std::vector<std::vector<std::string>> searched;
    handler_.SetRomFileFinder([&searched](char* buffer, int32_t capacity,
                                          const std::vector<std::string>& rom_path,
                                          const std::string&) {
        searched.push_back(rom_path);
        const std::string path = rom_path.front() + "/" + buffer;
        CopyNameToBuffer(path, buffer, capacity);
        return EngineEventHandler::RomFileResult{1, path};
    });
    target_.view.ROM_PATH = {"published"};
    handler_.PublishView();
    target_.view.ROM_PATH = {"live"};

    char buffer[64] = "abc.zip";
    int32_t found = -5;
    OnEngineThread(
        [&] { found = EngineCallback(nullptr, ARCSND_EVENT_FILE_WANTED, buffer, sizeof buffer); });
    EXPECT_EQ(1, found);
    EXPECT_STREQ("published/abc.zip", buffer);
    EXPECT_EQ("", state_.LastRomName);  // the state changes on the UI thread only
    QCoreApplication::processEvents();
    EXPECT_EQ("published/abc.zip", state_.LastRomName);

    char ui_buffer[64] = "abc.zip";
    EngineCallback(nullptr, ARCSND_EVENT_FILE_WANTED, ui_buffer, sizeof ui_buffer);
    EXPECT_STREQ("live/abc.zip", ui_buffer);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"published"}, {"live"}}), searched);
}

TEST_F(EngineEventHandlerTest, WavNameIsWrittenWithinTheBufferFromAnyThread) {
    handler_.SetWavNameBuilder(
        [](const EngineView& view, int32_t) { return view.WAV_PATH + "/abc-005.wav"; });
    target_.view.WAV_PATH = "waves";
    handler_.PublishView();

    char buffer[24];
    std::memset(buffer, 'x', sizeof buffer);
    OnEngineThread([&] { EngineCallback(nullptr, ARCSND_EVENT_WAV_NAME, buffer, 20); });
    EXPECT_STREQ("waves/abc-005.wav", buffer);

    target_.view.WAV_PATH = "a/much/longer/folder";
    std::memset(buffer, 'x', sizeof buffer);
    EngineCallback(nullptr, ARCSND_EVENT_WAV_NAME, buffer, 20);
    EXPECT_EQ('\0', buffer[0]);  // not cut: a cut name would be another file
    EXPECT_EQ(std::string(4, 'x'), std::string(buffer + 20, 4));
    EXPECT_TRUE(state_.LastRomName.empty());
}

TEST_F(EngineEventHandlerTest, ClippedBlocksFromTheEngineThreadShowOneCaptionAtATime) {
    int32_t blocks = 0;
    int32_t silent_blocks = 0;
    bool clipped = true;
    handler_.SetAudioBlockSink([&](const int16_t* frames, int32_t frame_count) {
        if (frame_count == 0) {
            ++silent_blocks;
            return false;
        }
        ++blocks;
        EXPECT_EQ(-32768, frames[0]);
        EXPECT_EQ(2, frame_count);
        return clipped;
    });
    int16_t frames[4] = {-32768, 0, 0, 0};
    auto raise_blocks = [&](int n) {
        OnEngineThread([&] {
            for (int i = 0; i < n; ++i) EngineCallback(nullptr, ARCSND_EVENT_AUDIO, frames, 2);
            EngineCallback(nullptr, ARCSND_EVENT_AUDIO, nullptr, 2);  // no data: silence
        });
        QCoreApplication::processEvents();
    };
    raise_blocks(50);
    EXPECT_EQ(50, blocks);
    EXPECT_EQ(1, silent_blocks);
    EXPECT_EQ(std::vector<std::string>{"WaveClipped"}, target_.calls);

    raise_blocks(3);
    EXPECT_EQ((std::vector<std::string>{"WaveClipped", "WaveClipped"}), target_.calls);

    clipped = false;
    raise_blocks(3);
    EXPECT_EQ(2u, target_.calls.size());
}

// An empty block is a block of silence: the ring moves on, so the meter falls
// back instead of holding the last loud pair.
TEST_F(EngineEventHandlerTest, ABlockWithoutFramesIsMeasuredAsSilence) {
    std::vector<int32_t> measured;
    handler_.SetAudioBlockSink([&](const int16_t* frames, int32_t frame_count) {
        EXPECT_EQ(nullptr, frames);
        measured.push_back(frame_count);
        return false;
    });
    int16_t frame[2] = {1, 1};
    EngineCallback(nullptr, ARCSND_EVENT_AUDIO, frame, 0);
    OnEngineThread([&] { EngineCallback(nullptr, ARCSND_EVENT_AUDIO, frame, -1); });
    EXPECT_EQ((std::vector<int32_t>{0, 0}), measured);
}

TEST_F(EngineEventHandlerTest, NameRequestsWithoutACapacityAreAnsweredWithinTheFixedSize) {
    std::vector<int32_t> capacities;
    handler_.SetRomFileFinder(
        [&](char* buffer, int32_t capacity, const std::vector<std::string>&, const std::string&) {
            capacities.push_back(capacity);
            CopyNameToBuffer("roms/abc.zip", buffer, capacity);
            return EngineEventHandler::RomFileResult{1, "roms/abc.zip"};
        });
    handler_.SetWavNameBuilder([&](const EngineView&, int32_t capacity) {
        capacities.push_back(capacity);
        return std::string(static_cast<size_t>(capacity), 'n');  // one byte too long
    });
    for (const int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        capacities.clear();
        std::vector<char> buffer(kUnstatedNameCapacity + 8, 'x');
        std::strcpy(buffer.data(), "abc.zip");
        EXPECT_EQ(1, EngineCallback(nullptr, ARCSND_EVENT_FILE_WANTED, buffer.data(), count));
        EXPECT_STREQ("roms/abc.zip", buffer.data());

        std::fill(buffer.begin(), buffer.end(), 'x');
        EngineCallback(nullptr, ARCSND_EVENT_WAV_NAME, buffer.data(), count);
        EXPECT_EQ('\0', buffer[0]);  // did not fit: not written past the fixed size
        EXPECT_EQ('x', buffer[kUnstatedNameCapacity]);
        EXPECT_EQ((std::vector<int32_t>{kUnstatedNameCapacity, kUnstatedNameCapacity}), capacities);
    }
}

TEST(NameBuffer, CopiesWholeNamesOnlyAndNeverPastTheCapacity) {
    struct Case {
        const char* name;
        std::string text;
        int32_t capacity;
        bool copied;
        std::string buffer;  // the first capacity bytes afterwards, up to the terminator
    };
    const Case cases[] = {
        {"fits", "abc", 8, true, "abc"},
        {"fits with its terminator exactly", "abcdefg", 8, true, "abcdefg"},
        {"one byte too long", "abcdefgh", 8, false, ""},
        {"capacity 1", "a", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(c.copied, CopyNameToBuffer(c.text, buffer, c.capacity));
        EXPECT_EQ(c.buffer, BufferText(buffer, c.capacity));
        EXPECT_EQ('x', buffer[c.capacity]);
    }
    char untouched = 'x';
    EXPECT_FALSE(CopyNameToBuffer("a", &untouched, 0));
    EXPECT_EQ('x', untouched);
    EXPECT_FALSE(CopyNameToBuffer("a", nullptr, 8));
    EXPECT_EQ("abc", BufferText("abcdef", 3));  // no terminator within the capacity
}

}  // namespace
