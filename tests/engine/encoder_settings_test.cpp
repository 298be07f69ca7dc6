// How the settings reach the H.264 and the sound encoder.
#include <gtest/gtest.h>

#include "engine/writer_audio_encoder.h"
#include "engine/writer_video_encoder.h"
#include "tests/engine/writer_harness.h"

using testing_support::TempDir;

namespace {

// Each test gets its own temporary folder; `settings` is declared after `dir` so that `dir.path()`
// already exists when the settings are built there.
class EncoderSettingsTest : public ::testing::Test {
protected:
    TempDir dir;
    TestSettings settings{dir.path()};
    RecordingOwner owner;

    // Opens a writer on a file in the temporary folder, with one system-sound source at 44100 Hz
    // in two channels, so every writer has both a video and a sound encoder.
    std::unique_ptr<CSaveVideoFileThread> Open(const wchar_t* name, bool* opened) {
        WriterSetup setup{dir.File(name)};
        setup.sounds = {{kSourceSystemSound, 44100, 2}};
        return OpenWriter(setup, &owner, opened);
    }
};

// The three known definitions map to 18, 24 and 30; any other text falls back to 24, the same
// value as the second.
TEST(QualityToValue, MapsDefinitionToQmax) {
    EXPECT_EQ(quality_to_value(L"原画"), 18);
    EXPECT_EQ(quality_to_value(L"高清"), 24);
    EXPECT_EQ(quality_to_value(L"标清"), 30);
    EXPECT_EQ(quality_to_value(L"unknown"), 24);
}

TEST_F(EncoderSettingsTest, VideoEncoderFollowsDefinitionAndUnscaledBitrate) {
    struct Case {
        const wchar_t* definition;
        const wchar_t* vbitrate;
        int qmax;
        int64_t bitRate;
    } cases[] = {
        {L"原画", L"5000", 18, 5000},  {L"高清", L"8000", 24, 8000}, {L"标清", L"5000", 30, 5000},
        {L"高清", L"abc", 24, 5000},  // unusable settings: the default, and the recording is made
        {L"高清", L"-5000", 24, 5000}, {L"高清", L"0", 24, 5000},    {L"高清", L"99999999999", 24, 5000},
    };
    // Each case writes its own file. `n` is raised in the call that names it, so the messages show
    // the case's number counting from 1.
    int n = 0;
    for (const Case& c : cases) {
        SettingRecord record = settings.record;
        record.Definition = c.definition;
        record.VBitrate = c.vbitrate;
        // The settings are saved before the writer opens, because the writer takes them when it is
        // opened.
        settings.Save(record);
        bool opened = false;
        auto writer = Open((L"v" + std::to_wstring(n++) + L".mp4").c_str(), &opened);
        ASSERT_TRUE(opened) << n;
        const AVCodecContext* video = writer->VideoCodecContext();
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->qmax, c.qmax) << n;
        EXPECT_EQ(video->qmin, 16) << n;
        EXPECT_EQ(video->max_b_frames, 0) << n;
        EXPECT_EQ(video->gop_size, 50) << n;
        // The bit rate is the setting's number as it stands ("8000" gives 8000). Text that is not
        // a number, a negative value, zero or an overflowing value all give 5000.
        EXPECT_EQ(video->bit_rate, c.bitRate) << n;
        EXPECT_EQ(video->width, 160);
        EXPECT_EQ(video->height, 120);
        // Each writer is ended before the next case opens its own file.
        writer->coPutFun();
    }
}

// A bit rate that cannot work is no reason to refuse the recording: the default.
TEST_F(EncoderSettingsTest, AudioBitrateIsKilobitsTimes1024OrTheDefault) {
    struct Case {
        const wchar_t* abitrate;
        bool opens;
        int64_t bitRate;
    } cases[] = {
        {L"128", true, 131072}, {L"64", true, 65536},           {L"0", true, 131072},
        {L"abc", true, 131072}, {L"99999999999", true, 131072}, {L"-64", true, 131072},
    };
    int n = 0;
    for (const Case& c : cases) {
        SettingRecord record = settings.record;
        record.ABitrate = c.abitrate;
        settings.Save(record);
        bool opened = false;
        auto writer = Open((L"a" + std::to_wstring(n++) + L".mp4").c_str(), &opened);
        EXPECT_EQ(opened, c.opens) << n;
        if (opened) {
            // 128 kbit gives 128 × 1024 = 131072 and 64 gives 65536. Zero, negative, unreadable
            // and overflowing values give the 128 kbit default.
            EXPECT_EQ(writer->AudioCodecContext()->bit_rate, c.bitRate) << n;
        }
        writer->coPutFun();
    }
    EXPECT_TRUE(owner.finished.empty()) << "files that hold nothing are removed, not reported";
}

// The settings are those of the arming: changed while the recording runs, they reach
// neither its later parts nor its sound.
TEST_F(EncoderSettingsTest, EveryPartKeepsTheSettingsTheRecordingWasArmedWith) {
    SettingRecord record = settings.record;
    record.Definition = L"原画";
    record.VBitrate = L"3000";
    record.ABitrate = L"64";
    settings.Save(record);
    bool opened = false;
    WriterSetup setup{dir.File(L"armed Part .mp4")};
    setup.split = true;
    setup.sounds = {{kSourceSystemSound, 44100, 2}};
    auto writer = OpenWriter(setup, &owner, &opened);
    ASSERT_TRUE(opened);
    // These changes are saved after the writer has opened, so they must not reach the part that
    // the split opens.
    record.Definition = L"标清";
    record.VBitrate = L"800";
    record.ABitrate = L"256";
    settings.Save(record);
    ASSERT_TRUE(SplitAsTheController(*writer));
    // The values of the first save remain: qmax 18, a video bit rate of 3000, and 64 × 1024 =
    // 65536 for sound.
    EXPECT_EQ(writer->VideoCodecContext()->qmax, 18);
    EXPECT_EQ(writer->VideoCodecContext()->bit_rate, 3000);
    EXPECT_EQ(writer->AudioCodecContext()->bit_rate, 65536);
    writer->coPutFun();
}

}  // namespace
