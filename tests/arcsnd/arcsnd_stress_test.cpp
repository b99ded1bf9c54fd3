// SPDX-License-Identifier: GPL-3.0-or-later
#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "engine_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program's threads at once: a pump thread (whose callback reads the
// engine again), a UI thread that changes songs, pauses, resumes, records and
// loads (and calls in again from its own callbacks), and catalogue queries.
TEST(StressTest, PumpAndControlsAtOnce) {
    Recorder& recorder = TheRecorder();
    recorder.Clear();
    recorder.roms_dir = DemoRomsDir();
    // mkdtemp replaces the XXXXXX in place, so afterwards the pattern holds the path of the
    // directory it created.
    std::string pattern = (fs::temp_directory_path() / "arcsnd-stress-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    recorder.wav_name = pattern + "/stress.wav";

    const EngineLibrary& engine = Engine();
    std::atomic<int32_t> audio_events{0};
    std::atomic<int32_t> odd_blocks{0};
    // Counts hook calls nested on this thread; engine calls made from inside the hook that raise
    // events again return at once, without running the hook's own calls a second time.
    thread_local int32_t depth = 0;
    recorder.hook = [&](int32_t type, void*, int32_t count) {
        if (depth > 0) return;
        ++depth;
        if (type == ARCSND_EVENT_AUDIO) {
            ++audio_events;
            // 441 frames is one 10 ms block at 44.1 kHz.
            if (count != 441) ++odd_blocks;
            engine.info_int(ARCSND_INFO_NORMALIZE_GAIN, 0);
            engine.info_int(ARCSND_INFO_LOADED_GAME, 0);
            engine.run(ARCSND_CMD_PUMP, 0);  // a pump inside the pump returns at once
        }
        if (type == ARCSND_EVENT_SONG_STARTED) {
            engine.run(ARCSND_CMD_HALT, 0);  // the UI thread calls in from its callback
            engine.run(ARCSND_CMD_RESUME, 0);
        }
        // Starting song 1 whenever a song ends keeps audio flowing for the count below.
        if (type == ARCSND_EVENT_SONG_ENDED) engine.run(ARCSND_CMD_START_SONG, 1);
        --depth;
    };
    engine.init(nullptr, &RecordingCallback);
    ASSERT_EQ(0, engine.run(ARCSND_CMD_LOAD, GameIndex("gstrm")));

    std::atomic<bool> stop{false};
    std::thread pump([&] {
        while (!stop.load()) {
            engine.run(ARCSND_CMD_PUMP, 0);
            std::this_thread::sleep_for(5ms);
        }
    });
    std::thread queries([&] {
        const int32_t count = engine.info_int(ARCSND_INFO_GAME_COUNT, 0);
        // Cycles through game indices 0 to count - 1.
        for (int32_t i = 0; !stop.load(); i = (i + 1) % count) {
            engine.info_str(ARCSND_TEXT_TITLE, i);
            engine.info_int(ARCSND_INFO_ROM_CRC, i);
            engine.info_int(ARCSND_INFO_HIGHEST_SONG, 0);
        }
    });

    // A fixed seed gives the same order of actions every run; only the timing varies.
    std::mt19937 random(1234);
    const char* games[] = {"gstrm", "alphsqd", "kngtrd", "hexmaze"};
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
        // Cases 0 and 1 both start a song, so song changes come twice as often as the other
        // actions; 7 and 8 fall to the default.
        switch (random() % 9) {
            case 0:
            case 1:
                // Songs 0 to 19, some of them beyond a game's highest song.
                engine.run(ARCSND_CMD_START_SONG, static_cast<int32_t>(random() % 20));
                break;
            case 2:
                engine.run(ARCSND_CMD_HALT, 0);
                break;
            case 3:
                engine.run(ARCSND_CMD_RESUME, 0);
                break;
            case 4:
                engine.setoption(ARCSND_OPT_VOLUME, static_cast<int32_t>(random() % 150));
                engine.setoption(ARCSND_OPT_FADE, static_cast<int32_t>(random() % 101));
                engine.setoption(ARCSND_OPT_STEREO_MIX, static_cast<int32_t>(random() % 101));
                break;
            case 5:
                engine.setoption(ARCSND_OPT_NORMALIZE, static_cast<int32_t>(random() % 2));
                engine.setoption(ARCSND_OPT_KEEP_NORMALIZE, static_cast<int32_t>(random() % 2));
                break;
            case 6:
                engine.setoption(ARCSND_OPT_WAV_LOGGING, static_cast<int32_t>(random() % 2));
                break;
            case 7:
                // Loads happen one time in eight within case 7, about once every 72 rounds.
                if (random() % 8 == 0) {
                    engine.run(ARCSND_CMD_RESUME, 0);
                    engine.run(ARCSND_CMD_LOAD, GameIndex(games[random() % 4]));
                }
                break;
            default:
                engine.info_int(ARCSND_INFO_NORMALIZE_GAIN, 0);
                break;
        }
        // A pause of 0 to 14 ms between actions.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 15));
    }
    stop.store(true);
    pump.join();
    queries.join();
    // Logging is turned off while the engine still runs.
    engine.setoption(ARCSND_OPT_WAV_LOGGING, 0);
    // A loaded game index of 0 or more means a game is loaded.
    const bool loaded = engine.info_int(ARCSND_INFO_LOADED_GAME, 0) >= 0;
    recorder.hook = nullptr;
    // The clear before shutdown makes the count below cover only the shutdown's own events.
    recorder.Clear();
    engine.shutdown();
    // Shutdown must report one unload if a game was loaded, and none otherwise.
    EXPECT_EQ(loaded ? 1 : 0, recorder.Count(ARCSND_EVENT_UNLOADED));
    EXPECT_GT(audio_events.load(), 20);
    EXPECT_EQ(0, odd_blocks.load());
    fs::remove_all(pattern);
}

}  // namespace
