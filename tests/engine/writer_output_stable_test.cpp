// What the writer's files hold, frame by frame: a fixed capture (the harness's
// pictures and tones at fixed times, a pause, a split) decoded from each part and
// compared with the digests of the files this writer has always made, for MP4, FLV
// and MP3. A change of the writer that changes a recording's pictures, sound or
// timing shows here. The digests belong to the FFmpeg, x264 and LAME that
// tools/setup.sh builds: a new version of those makes new digests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_path.h"
#include "common/text_convert.h"
#include "engine/writer_output_names.h"
#include "tests/engine/media_probe.h"
#include "tests/engine/writer_harness.h"

using testing_support::TempDir;

namespace {

struct PartDigest {
    size_t frames;
    const char* md5;  // DigestOfLines of the part's FrameDigests
};

struct StableCase {
    const char* name;  // the split base, " Part " before the extension
    AVCodecID audioCodec;
    int32_t mode;
    bool video;
    std::vector<SoundFeed> sounds;
    PartDigest pictures[2];  // of each part
    PartDigest sound[2];
};

const StableCase kCases[] = {
    {"stable Part .mp4",
     AV_CODEC_ID_AAC,
     kSelModeRegion,
     true,
     {{kSourceSystemSound, 48000, 2, AV_SAMPLE_FMT_S16, 440, 0.3},
      {kSourceMicrophone, 44100, 1, AV_SAMPLE_FMT_FLTP, 1000, 0.2, 0, 0.004}},
     {{37, "4e6a76d1ab9b2e0a8dd537dee0af629b"}, {30, "303c4fb83bfac3164b917cdc9a5e585e"}},
     {{62, "37cdd1674570a60e9de8696703e2ae31"}, {51, "ba58d0b67ed2f8b841c717021f4736db"}}},
    {"stable Part .flv",
     AV_CODEC_ID_MP3,
     kSelModeRegion,
     true,
     {{kSourceSystemSound, 44100, 2, AV_SAMPLE_FMT_S16, 660, 0.25}},
     {{37, "2d5196293d348b9e348100c4f3b4fc2a"}, {30, "dfebf118f929107cf24166cb1f70c993"}},
     {{56, "dfb2802773b543ec9b25ac3d9ab7a83e"}, {46, "fbb29c70003f63a7cd2775762878e088"}}},
    {"stable Part .mp3",
     AV_CODEC_ID_MP3,
     kSelModeSoundOnly,
     false,
     {{kSourceMicrophone, 48000, 1, AV_SAMPLE_FMT_S16, 880, 0.3, 0, 0.007}},
     {{0, ""}, {0, ""}},
     {{63, "432d2d517d5c908f92fb563f7bf9d88a"}, {51, "e12e9960637fe9d8d8f6bd04997541d9"}}},
};

class OutputStableTest : public ::testing::TestWithParam<StableCase> {
protected:
    TempDir dir;
    TestSettings settings{dir.path()};
    RecordingOwner owner;
};

// Records two parts: 0 to 2 s with a pause from 0.6 to 1.1 s, a split, then 2 to 3.2 s.
void RecordTwoParts(const StableCase& c, const std::wstring& base, osRecord* owner) {
    g_userSelMode = c.mode;
    WriterSetup setup{base, c.audioCodec, c.video, true};
    setup.sounds = c.sounds;
    bool opened = false;
    auto writer = OpenWriter(setup, owner, &opened);
    ASSERT_TRUE(opened);
    CaptureScript script;
    script.video = c.video;
    script.sounds = c.sounds;
    script.seconds = 2;
    script.pauseFrom = 0.6;
    script.pauseTo = 1.1;
    RunCapture(*writer, script);
    ASSERT_TRUE(SplitAsTheController(*writer));
    script.from = 2;
    script.seconds = 3.2;
    script.pauseFrom = script.pauseTo = -1;
    RunCapture(*writer, script);
    writer->SetRecordState(_StopState);
    writer->StopHelpers();
    writer->coPutFun();
}

// The part's frames of one type against their digest; on a difference the frames are
// listed beside the test program for a look.
void ExpectDigest(const std::wstring& path, AVMediaType type, const PartDigest& expected, const std::string& label) {
    const std::vector<std::string> lines = FrameDigests(path, type);
    const std::string md5 = lines.empty() ? "" : DigestOfLines(lines);
    EXPECT_EQ(lines.size(), expected.frames) << label;
    EXPECT_EQ(md5, expected.md5) << label;
    if (lines.size() == expected.frames && md5 == expected.md5) return;
    std::string listing;
    for (const std::string& line : lines) listing += line + "\n";
    const std::wstring out = GetProgramFolderW() + Utf8ToWide(label) + L".framemd5";
    testing_support::WriteFileBytes(out, listing);
    ADD_FAILURE() << label << ": its frames are listed in " << WideToUtf8(out);
}

TEST_P(OutputStableTest, DecodedFramesOfEveryPartAreAsEver) {
    const StableCase& c = GetParam();
    const std::wstring base = dir.File(Utf8ToWide(c.name));
    RecordTwoParts(c, base, &owner);
    ASSERT_EQ(owner.finished.size(), 2u);
    for (int part = 0; part < 2; ++part) {
        const std::wstring path = PartFileName(base, part + 1);
        const std::string label = std::string(c.name + 13) + " part " + std::to_string(part + 1);
        ExpectDigest(path, AVMEDIA_TYPE_VIDEO, c.pictures[part], label + " video");
        ExpectDigest(path, AVMEDIA_TYPE_AUDIO, c.sound[part], label + " audio");
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, OutputStableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StableCase>& info) {
                             return std::string(info.param.name + 13);
                         });

}  // namespace
