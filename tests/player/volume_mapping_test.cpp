// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/alsa_mixer.h"
#include "platform/system_mixer.h"
#include "player/tray_tip.h"
#include "player/volume_mapping.h"

namespace {

constexpr int32_t kTravel = KnobGeometry{}.Travel();  // 60 - 10 = 50

TEST(VolumeMapping, KnobPlaceAndHintForVolumes) {
    struct Case {
        int32_t volume;
        int32_t knob_left;
        const char* hint;
    };
    const Case cases[] = {
        {0, 0, "Volume: 0%"},       {100, 0, "Volume: 0%"},  // the value before the first read
        {2048, 1, "Volume: 2%"},    {32767, 24, "Volume: 48%"},  {32768, 25, "Volume: 50%"},
        {65534, 49, "Volume: 98%"}, {65535, 50, "Volume: 100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        const int32_t left = KnobLeftForVolume(c.volume, kTravel);
        EXPECT_EQ(c.knob_left, left);
        EXPECT_EQ(QString(c.hint), VolumeHint(left, kTravel, false));
    }
    EXPECT_EQ(QString("Volume: 50% (Wicket only: no system mixer)"), VolumeHint(25, kTravel, true));
}

// The mixer reports every change back and the knob is placed again from the
// volume it wrote: it must land where the mouse put it.
TEST(VolumeMapping, KnobPlaceSurvivesTheRoundTripThroughTheVolume) {
    EXPECT_EQ(0, VolumeForKnobLeft(0, kTravel));
    EXPECT_EQ(65535, VolumeForKnobLeft(kTravel, kTravel));
    for (int32_t left = 0; left <= kTravel; ++left) {
        SCOPED_TRACE(left);
        EXPECT_EQ(left, KnobLeftForVolume(VolumeForKnobLeft(left, kTravel), kTravel));
    }
}

TEST(VolumeMapping, GrabPointAndDragLimits) {
    struct Case {
        const char* name;
        int32_t x;
        int32_t knob_left;
        int32_t grab;
        int32_t new_left;
    };
    const Case cases[] = {
        {"on the knob: the grabbed point stays under the mouse", 23, 20, 3, 20},
        {"on the ramp left of the knob: its middle comes under the mouse", 8, 20, 5, 3},
        {"on the knob's left edge counts as the ramp", 20, 20, 5, 15},
        {"on the knob's right edge counts as the ramp", 30, 20, 5, 25},
        {"near the left end: held at 0", 2, 20, 5, 0},
        {"near the right end: held at the travel", 58, 20, 5, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t grab = KnobGrabFor(c.x, c.knob_left, 10);
        EXPECT_EQ(c.grab, grab);
        EXPECT_EQ(c.new_left, KnobLeftForPointer(c.x, grab, kTravel));
    }
    // A later move with the same grab keeps the offset and the limits.
    EXPECT_EQ(27, KnobLeftForPointer(30, 3, kTravel));
    EXPECT_EQ(0, KnobLeftForPointer(-40, 3, kTravel));
    EXPECT_EQ(50, KnobLeftForPointer(400, 3, kTravel));
}

TEST(VolumeMapping, StepsOf2048StayWithinTheRange) {
    struct Case {
        int32_t volume;
        int32_t delta;
        int32_t expected;
    };
    const Case cases[] = {
        {30000, kVolumeStep, 32048}, {30000, -kVolumeStep, 27952}, {64000, kVolumeStep, 65535},
        {65535, kVolumeStep, 65535}, {1000, -kVolumeStep, 0},      {0, -kVolumeStep, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " + " << c.delta);
        EXPECT_EQ(c.expected, SteppedVolume(c.volume, c.delta));
    }
}

TEST(TrayTip, CutTo63CharactersAndTheUnloadedGame) {
    const QString a60(60, 'a');
    struct Case {
        const char* name;
        QString tip;
        QString cut;         // CutTrayTip: a tip update
        QString when_added;  // TrayTipForAdd: going to the tray
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB5");  // two UTF-16 units
    const Case cases[] = {
        {"start-up tip", "Wicket", "Wicket", "Wicket"},
        {"no game loaded yet", ": #-1", ": #-1", "Game is not loaded"},
        {"a song", "gradius: #3 Beginning of the History", "gradius: #3 Beginning of the History",
         "gradius: #3 Beginning of the History"},
        {"63 characters fit", QString(63, 'b'), QString(63, 'b'), QString(63, 'b')},
        {"64 characters are cut", QString(64, 'c'), QString(60, 'c') + "...",
         QString(60, 'c') + "..."},
        {"100 characters", a60 + QString(40, 'z'), a60 + "...", a60 + "..."},
        {"a character is never split", QString(59, 'd') + emoji + QString(10, 'e'),
         QString(59, 'd') + "...", QString(59, 'd') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cut, CutTrayTip(c.tip));
        EXPECT_EQ(c.when_added, TrayTipForAdd(c.tip));
    }
}

TEST(MixerLine, FirstLineNamingWaveElseLineZero) {
    EXPECT_EQ(2, WaveLineIndex({"Master", "PCM", "Wave", "WAV 2"}));
    EXPECT_EQ(1, WaveLineIndex({"Master", "soft wave out"}));
    EXPECT_EQ(0, WaveLineIndex({"Master", "PCM", "Headphone"}));
    EXPECT_EQ(0, WaveLineIndex({}));
}

TEST(AlsaMixer, RawVolumesMapOntoTheFullRangeAndBack) {
    struct Range {
        long min;
        long max;
    };
    const Range ranges[] = {{0, 31}, {0, 87}, {0, 255}, {-40, 100}, {0, 65535}};
    for (const Range& range : ranges) {
        SCOPED_TRACE(testing::Message() << range.min << ".." << range.max);
        EXPECT_EQ(0, AlsaRawToLevel(range.min, range.min, range.max));
        EXPECT_EQ(65535, AlsaRawToLevel(range.max, range.min, range.max));
        EXPECT_EQ(range.min, LevelToAlsaRaw(0, range.min, range.max));
        EXPECT_EQ(range.max, LevelToAlsaRaw(65535, range.min, range.max));
        for (long raw = range.min; raw <= range.max; ++raw)
            ASSERT_EQ(raw, LevelToAlsaRaw(AlsaRawToLevel(raw, range.min, range.max), range.min,
                                          range.max));
    }
    EXPECT_EQ(33825, AlsaRawToLevel(16, 0, 31));
    EXPECT_EQ(16, LevelToAlsaRaw(32768, 0, 31));
    // Out-of-range values are held to the range; an element with no range is full.
    EXPECT_EQ(0, LevelToAlsaRaw(-5, 0, 31));
    EXPECT_EQ(31, LevelToAlsaRaw(70000, 0, 31));
    EXPECT_EQ(65535, AlsaRawToLevel(3, 3, 3));
}

// alsa-lib reports a missing card on stderr unless told otherwise; the
// program shows nothing of the kind and simply has no mixer.
TEST(AlsaMixer, AnAbsentCardOpensNoMixerAndPrintsNothing) {
    std::fflush(stderr);
    const int saved_stderr = dup(2);
    FILE* capture = std::tmpfile();
    ASSERT_NE(nullptr, capture);
    dup2(fileno(capture), 2);
    const std::unique_ptr<SystemMixer> mixer = OpenAlsaMixer("hw:99");
    std::fflush(stderr);
    dup2(saved_stderr, 2);
    close(saved_stderr);
    std::string printed(4096, '\0');
    std::rewind(capture);
    printed.resize(std::fread(printed.data(), 1, printed.size(), capture));
    std::fclose(capture);
    EXPECT_EQ(nullptr, mixer);
    EXPECT_EQ("", printed);
}

}  // namespace
