// Sound-only recordings through the recorder controller: system sound, and the test
// microphone alone.
#include <gtest/gtest.h>

#include "tests/devices/sink_tone.h"
#include "tests/engine/recorder_fixture.h"
#include "tests/engine/tone_player.h"
#include "tests/fixtures/fixture_devices.h"
#include "tests/support/test_support.h"

namespace {

constexpr double kMinToneLevel = 0.02;

TEST_F(RecorderTest, SystemSoundAloneToMp3) {
    TonePlayer tone(kPlayedHz, 6);
    ASSERT_TRUE(tone.IsPlaying());
    auto recorder = MakeRecorder();
    ASSERT_TRUE(Init(*recorder, {false, true, false}));
    StartRecording(*recorder, 2);
    Stop(*recorder);
    const std::wstring path = recorder->FinishedPath();
    EXPECT_EQ(path.substr(path.size() - 4), L".mp3");
    ProbedFile file = ProbeFile(path);
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.format, "mp3");
    ASSERT_EQ(file.streams.size(), 1u);
    EXPECT_EQ(file.streams[0].codec, AV_CODEC_ID_MP3);
    EXPECT_NEAR(file.streams[0].Seconds(), RecordedSeconds(), 0.5);
    EXPECT_GT(ToneLevel(DecodeSound(path), kPlayedHz, 0.4, 1.6), kMinToneLevel);
}

// A minute of a steady tone played into the sink (by paplay, whose stream the sound
// server keeps steady under load): the system sound holds it from the file's first
// 0.2 s to its end, without a moment of silence.
TEST_F(RecorderTest, SystemSoundOfASteadyToneHasNoHoles) {
    const int kPeak = 12000;
    device_testing::SinkTone tone(kPlayedHz, kPeak, 90);  // stopped at the end
    if (!tone.Playing()) SKIP_OR_FAIL_IN_CI("paplay could not be started to play into the sink");
    auto recorder = MakeRecorder();
    ASSERT_TRUE(Init(*recorder, {false, true, false}));
    StartRecording(*recorder, 60);
    Stop(*recorder);
    const DecodedSound sound = DecodeSound(recorder->FinishedPath());
    ASSERT_FALSE(sound.channels.empty());
    const double seconds = double(sound.channels[0].size()) / sound.sampleRate;
    EXPECT_NEAR(seconds, 60, 1);
    EXPECT_GT(ToneLevel(sound, kPlayedHz, 0, 0.2), kPeak / 32768.0 / 2) << "the tone from the first 0.2 s";
    const auto holes = SilentStretches(sound, 0, seconds - 0.05, 0.02);
    EXPECT_TRUE(holes.empty()) << "silence of 20 ms or more:" << DescribeStretches(holes);
}

// The default playback device changes mid-recording (the sound server's default
// sink, with what plays moved there): the system sound follows it, silent only
// while the sound server moves the streams.
TEST_F(RecorderTest, SystemSoundFollowsANewDefaultPlaybackDevice) {
    const int kPeak = 12000;
    device_testing::SinkTone tone(kPlayedHz, kPeak, 60);  // stopped at the end
    if (!tone.Playing()) SKIP_OR_FAIL_IN_CI("paplay could not be started to play into the sink");
    auto recorder = MakeRecorder();
    ASSERT_TRUE(Init(*recorder, {false, true, false}));
    StartRecording(*recorder, 4);
    ASSERT_TRUE(device_testing::SwitchToNewSink("nulltwo"));
    Record(*recorder, 7);
    Stop(*recorder);
    const DecodedSound sound = DecodeSound(recorder->FinishedPath());
    ASSERT_FALSE(sound.channels.empty());
    const double seconds = double(sound.channels[0].size()) / sound.sampleRate;
    ASSERT_GT(seconds, 10);
    const double level = kPeak / 32768.0 / 2;
    EXPECT_GT(ToneLevel(sound, kPlayedHz, 0.5, 3.5), level) << "before the switch";
    EXPECT_GT(ToneLevel(sound, kPlayedHz, seconds - 3, seconds - 0.1), level) << "after it";
    const auto silent = SilentStretches(sound, 0, seconds - 0.05, 0.02);
    EXPECT_LE(silent.size(), 1u) << DescribeStretches(silent);
    for (const auto& s : silent) EXPECT_LT(s.second - s.first, 3) << "silent for the switch only";
}

TEST_F(RecorderTest, MicrophoneAloneStartsOnlyItsSource) {
    auto recorder = MakeRecorder();
    ASSERT_TRUE(Init(*recorder, {false, false, true}));
    EXPECT_TRUE(recorder->MicrophoneThread()->IsInputOpen());
    EXPECT_FALSE(recorder->ScreenThread()->IsInputOpen());
    EXPECT_FALSE(recorder->SystemSoundThread()->IsInputOpen());
    recorder->Start();
    EXPECT_TRUE(recorder->MicrophoneThread()->IsRunning());
    EXPECT_FALSE(recorder->ScreenThread()->IsRunning());
    EXPECT_FALSE(recorder->SystemSoundThread()->IsRunning());
    Record(*recorder, 2);
    Stop(*recorder);
    ProbedFile file = ProbeFile(recorder->FinishedPath());
    ASSERT_EQ(file.streams.size(), 1u);
    EXPECT_EQ(file.streams[0].codec, AV_CODEC_ID_MP3);
    EXPECT_EQ(file.streams[0].sampleRate, fixture_devices::kToneSampleRate);
    EXPECT_NEAR(file.streams[0].Seconds(), RecordedSeconds(), 0.5);
    const DecodedSound sound = DecodeSound(recorder->FinishedPath());
    ExpectToneThroughout(sound, fixture_devices::kToneFrequencyHz, 0.2, 1.8, kMinToneLevel);
}

}  // namespace
