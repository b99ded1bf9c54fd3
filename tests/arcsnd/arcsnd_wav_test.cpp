// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine_harness.h"

namespace {

namespace fs = std::filesystem;

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to uint32_t before the shift by 24, so it never reaches the sign bit
    // of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector, which the size check in ReadWav rejects.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Checks the file as a strict reader would and returns its samples.
std::vector<int16_t> ReadWav(const fs::path& path, uint32_t rate) {
    const std::vector<uint8_t> b = ReadBytes(path);
    EXPECT_GE(b.size(), 44u);
    // 44 bytes is the RIFF header, a 16-byte fmt chunk and the data chunk header; a shorter file
    // fails the check above and gives no samples.
    if (b.size() < 44) return {};
    EXPECT_EQ(0, std::memcmp(b.data(), "RIFF", 4));
    // The RIFF size counts every byte after the first 8.
    EXPECT_EQ(b.size() - 8, Le32(b, 4)) << "RIFF size";
    EXPECT_EQ(0, std::memcmp(b.data() + 8, "WAVEfmt ", 8));
    EXPECT_EQ(16u, Le32(b, 16));
    EXPECT_EQ(1, Le16(b, 20)) << "PCM";
    EXPECT_EQ(2, Le16(b, 22)) << "channels";
    EXPECT_EQ(rate, Le32(b, 24));
    // Two channels of two bytes each: at 44100 this is 176400.
    EXPECT_EQ(rate * 4, Le32(b, 28)) << "byte rate";
    EXPECT_EQ(4, Le16(b, 32)) << "block align";
    EXPECT_EQ(16, Le16(b, 34)) << "bits";
    EXPECT_EQ(0, std::memcmp(b.data() + 36, "data", 4));
    // The data size must reach exactly to the end of the file, so no other chunk may follow.
    EXPECT_EQ(b.size() - 44, Le32(b, 40)) << "data size";
    std::vector<int16_t> samples((b.size() - 44) / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The unsigned 16-bit value is reinterpreted as a signed sample.
        samples[i] = static_cast<int16_t>(Le16(b, 44 + 2 * i));
    }
    return samples;
}

class WavTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "arcsnd-wav-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the directory.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        dir_ = pattern;
        ASSERT_EQ(0, Load("gstrm"));
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir_);
    }
    // Logs `song` to `name` for at least `frames` frames; returns the frames
    // the audio events carried meanwhile.
    std::vector<int16_t> Record(const std::string& name, int32_t song, size_t frames) {
        // The name is set first, because the file name is requested along with the song start
        // below.
        recorder_.wav_name = (dir_ / name).string();
        Engine().setoption(ARCSND_OPT_WAV_LOGGING, 1);
        Engine().run(ARCSND_CMD_START_SONG, song);
        // The clear follows the start, so the returned audio begins where the file does.
        recorder_.Clear();
        EXPECT_TRUE(PumpFrames(frames));
        return recorder_.Audio();
    }
    fs::path dir_;
};

struct CloseCase {
    const char* name;
    std::function<void()> close;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class WavCloseTest : public WavTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WavCloseTest, FileHoldsExactlyWhatWasPlayed) {
    // 3 * 4410 frames is 0.3 s.
    const std::vector<int16_t> played = Record("song.wav", 2, 3 * 4410);
    GetParam().close();
    recorder_.Clear();
    // If any later audio still reached the closed file, it would hold more samples than were
    // played.
    Engine().run(ARCSND_CMD_PUMP, 0);  // nothing more reaches the closed file
    EXPECT_EQ(played, ReadWav(dir_ / "song.wav", 44100));
}

INSTANTIATE_TEST_SUITE_P(
    Closings, WavCloseTest,
    ::testing::Values(CloseCase{"SongChange",
                                [] {
                                    // Logging is off before the new song starts, so song 3 gets no
                                    // file of its own.
                                    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0);
                                    Engine().run(ARCSND_CMD_START_SONG, 3);
                                }},
                      CloseCase{"Halt", [] { Engine().run(ARCSND_CMD_HALT, 0); }},
                      CloseCase{"LoggingOff",
                                [] { Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0); }},
                      CloseCase{"OtherGame",
                                [] {
                                    TheRecorder().wav_name.clear();  // its song gets no file
                                    Engine().run(ARCSND_CMD_LOAD, GameIndex("alphsqd"));
                                }},
                      CloseCase{"Shutdown", [] { Engine().shutdown(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WavTest, EverySongStartAsksForItsOwnFile) {
    Record("a.wav", 2, 4410);
    const std::vector<int16_t> second = Record("b.wav", 3, 4410);
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0);
    // a.wav only has to exist; b.wav must hold exactly the second recording.
    EXPECT_TRUE(fs::exists(dir_ / "a.wav"));
    EXPECT_EQ(second, ReadWav(dir_ / "b.wav", 44100));

    // The program's stop while logging: logging off, restart, logging on, halt.
    recorder_.Clear();
    // This sequence must ask for no name: logging is off when song 3 starts again, and the halt
    // after turning logging back on does not ask for one.
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 1);
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0);
    Engine().run(ARCSND_CMD_START_SONG, 3);
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 1);
    Engine().run(ARCSND_CMD_HALT, 0);
    EXPECT_EQ(0, recorder_.Count(ARCSND_EVENT_WAV_NAME));
}

TEST_F(WavTest, RecordingOfAnEndingSongStopsAtItsEnd) {
    recorder_.wav_name = (dir_ / "jingle.wav").string();
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 1);
    // Song 40 runs out on its own.
    Engine().run(ARCSND_CMD_START_SONG, 40);  // ends after three bars
    recorder_.Clear();
    ASSERT_TRUE(PumpUntil([&] { return recorder_.Count(ARCSND_EVENT_SONG_ENDED) > 0; },
                          std::chrono::seconds(15)));
    size_t frames_to_end = 0;
    // Adds up the audio frames that came before the end event; the file must hold exactly these.
    for (const EventRecord& event : recorder_.Events()) {
        if (event.type == ARCSND_EVENT_SONG_ENDED) break;
        if (event.type == ARCSND_EVENT_AUDIO) frames_to_end += static_cast<size_t>(event.count);
    }
    const size_t frames_at_end = recorder_.AudioFrames();
    // 4410 frames (100 ms) past the end, which must not reach the file.
    PumpFrames(frames_at_end + 4410);  // silence after the end
    std::vector<int16_t> played = recorder_.Audio();
    // Two samples per frame.
    played.resize(2 * frames_to_end);
    EXPECT_EQ(played, ReadWav(dir_ / "jingle.wav", 44100));
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0);
}

TEST_F(WavTest, NameRequestOffersRoomForAPathAndNothingWhenOff) {
    recorder_.wav_name = (dir_ / "x.wav").string();
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 1);
    recorder_.Clear();
    Engine().run(ARCSND_CMD_START_SONG, 2);
    // Exactly these two events, in this order: the name request, then the start.
    EXPECT_EQ((std::vector<int32_t>{ARCSND_EVENT_WAV_NAME, ARCSND_EVENT_SONG_STARTED}),
              recorder_.Types());
    for (const EventRecord& event : recorder_.Events()) {
        if (event.type == ARCSND_EVENT_WAV_NAME) {
            // The request offers a buffer of at least 256 characters.
            EXPECT_GE(event.count, 256);
            EXPECT_EQ("", event.text) << "the buffer starts empty";
        }
    }
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0);
    recorder_.Clear();
    Engine().run(ARCSND_CMD_START_SONG, 2);
    EXPECT_EQ(0, recorder_.Count(ARCSND_EVENT_WAV_NAME));
}

TEST_F(WavTest, FileThatCannotBeCreatedIsSkipped) {
    // The folder does not exist, so the file can't be created; playback goes on and the engine
    // must not create the folder.
    const std::vector<int16_t> played = Record("missing-folder/song.wav", 2, 3 * 4410);
    EXPECT_GT(played.size(), 0u) << "the song plays on";
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0);
}

TEST_F(WavTest, FileTakesTheOutputRate) {
    Engine().shutdown();
    // The rate is set between shutdown and init, because it only takes effect before the start.
    Engine().setoption(ARCSND_OPT_SAMPLE_RATE, 22050);  // before the start only
    Engine().init(nullptr, &RecordingCallback);
    ASSERT_EQ(0, Load("gstrm"));
    // 2205 frames is 0.1 s at 22050.
    const std::vector<int16_t> played = Record("slow.wav", 2, 2205);
    Engine().setoption(ARCSND_OPT_WAV_LOGGING, 0);
    EXPECT_EQ(played, ReadWav(dir_ / "slow.wav", 22050));
    for (const EventRecord& event : recorder_.Events()) {
        if (event.type == ARCSND_EVENT_AUDIO) {
            // 10 ms at 22050 is 220.5 frames; each event must carry 220.
            EXPECT_EQ(220, event.count);
        }
    }
    Engine().shutdown();
    // Sets the rate back to 44100 and restarts the engine for later tests.
    Engine().setoption(ARCSND_OPT_SAMPLE_RATE, 44100);
    Engine().init(nullptr, &RecordingCallback);
}

}  // namespace
