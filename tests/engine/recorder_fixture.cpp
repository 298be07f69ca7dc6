/*
 * Implements the RecorderTest fixture and the checks recording tests share. Each test starts from
 * reset globals and fresh settings in a temporary folder, MP4 without splitting. A test makes a
 * recorder, initialises it for its sources, starts and records, then stops, which waits for the
 * finished files before VideoList and RecordedFiles are read. SetState keeps a running total of
 * time in the recording state, which RecordedSeconds reports. The free functions check decoded
 * tone levels, frozen pictures and video packet gaps, and poll for conditions.
 */
#include "tests/engine/recorder_fixture.h"

#include <algorithm>
#include <cmath>

#include "common/monitor_list.h"
#include "common/text_convert.h"
#include "tests/fixtures/fixture_devices.h"
#include "tests/support/armed_setup.h"
#include "tests/support/record_globals_reset.h"

void RecorderTest::SetUp() {
    // Globals persist across tests in one process, so they are reset before anything reads them.
    testing_support::ResetRecordGlobals();
    std::vector<MonitorInfo> monitors;
    // Also fills desktop, used below as the record rectangle.
    ASSERT_TRUE(EnumMonitorList(monitors, desktop));
    // Drops the path's last character, its trailing backslash.
    folder = dir.path().substr(0, dir.path().size() - 1);
    settings = std::make_unique<TestSettings>(dir.path());
    UseSettings(L"MP4", false);
}

void RecorderTest::TearDown() {
    // Settings go before the globals are reset, mirroring SetUp's order.
    settings.reset();
    testing_support::ResetRecordGlobals();
}

void RecorderTest::UseSettings(const std::wstring& format, bool division) {
    // Starts from the current record settings and changes only path, format and Division.
    SettingRecord record = settings->record;
    record.path = folder;
    record.VFormat = format;
    record.Division = division;
    settings->Save(record);
}

std::unique_ptr<CVistreler> RecorderTest::MakeRecorder() {
    recordingSince_ = recordedMs_ = 0;  // a new recording
    auto recorder = std::make_unique<CVistreler>();
    recorder->SetWriterPath("");
    recorder->SetFrameRate(25);
    recorder->SetRecordRect(desktop.left, desktop.top, desktop.right, desktop.bottom);
    return recorder;
}

bool RecorderTest::Init(CVistreler& recorder, Sources s, const std::string& micName) {
    // The globals are set as the main window would before init reads them.
    g_recordSources =
        (s.screen ? kSourceScreen : 0) | (s.sys ? kSourceSystemSound : 0) | (s.mic ? kSourceMicrophone : 0);
    g_userSelMode = s.screen ? kSelModeFullScreen : kSelModeSoundOnly;
    g_rcSnapwick = desktop;
    recorder.SetRecordRect(desktop.left, desktop.top, desktop.right, desktop.bottom);
    SourceSet sources;
    if (s.screen) sources.Add(kSourceScreen);
    if (s.sys) sources.Add(kSourceSystemSound);
    if (s.mic) sources.Add(kSourceMicrophone);
    // An empty micName selects the fixture tone device.
    return recorder.init(ArmedSetup(g_userSelMode, desktop, sources, kScreenDevice, kSystemSoundDevice,
                                    micName.empty() ? fixture_devices::kToneDeviceName : micName));
}

void RecorderTest::StartRecording(CVistreler& recorder, double seconds) {
    recorder.Start();
    Sleep(kCountdownMs);  // the sources read and drop what queued up since they opened
    Record(recorder, seconds);
}

void RecorderTest::Record(CVistreler& recorder, double seconds) {
    SetState(recorder, _RecordingState);
    Sleep(static_cast<DWORD>(seconds * 1000));
}

void RecorderTest::SetState(CVistreler& recorder, int32_t state) {
    const ULONGLONG now = GetTickCount64();
    // Leaving or re-entering a state adds the interval since recording began; recording at 1000 ms
    // then stopping at 3500 ms adds 2500.
    if (recordingSince_) recordedMs_ += now - recordingSince_;
    recordingSince_ = state == _RecordingState ? now : 0;
    g_recordeState = state;
    recorder.SetRecordState(state);
}

void RecorderTest::Stop(CVistreler& recorder) {
    SetState(recorder, _StopState);
    recorder.StopRecord();
    recorder.WaitForFinishedFiles();  // made ordinary and listed
}

double RecorderTest::RecordedSeconds() const {
    const ULONGLONG now = GetTickCount64();
    // Counts the interval still running if recording is in progress.
    return (recordedMs_ + (recordingSince_ ? now - recordingSince_ : 0)) / 1000.0;
}

std::vector<std::string> RecorderTest::VideoList() const {
    return testing_support::SplitLines(testing_support::ReadFileBytes(dir.File(L"videolist.txt")));
}

std::vector<std::wstring> RecorderTest::RecordedFiles() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(dir.File(L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        // Skips the dot entries and the video list; other entries, folders included, are listed
        // sorted by name.
        if (name == L"." || name == L".." || name == L"videolist.txt") continue;
        names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

double ToneLevel(const DecodedSound& sound, double hz, double from, double to) {
    if (sound.channels.empty() || sound.sampleRate <= 0) return 0;
    // Seconds become a sample window; no sound or no rate gives level 0.
    const size_t begin = static_cast<size_t>(from * sound.sampleRate);
    const size_t count = static_cast<size_t>((to - from) * sound.sampleRate);
    return ToneAmplitude(sound.channels[0], sound.sampleRate, hz, begin, count);
}

void ExpectToneThroughout(const DecodedSound& sound, double hz, double from, double to, double minAmplitude) {
    // Steps in 0.1 s windows; a trailing piece shorter than 0.1 s is not checked.
    for (double t = from; t + 0.1 <= to; t += 0.1)
        EXPECT_GT(ToneLevel(sound, hz, t, t + 0.1), minAmplitude) << hz << " Hz at " << t << " s";
}

double LongestFrozenStretch(const std::vector<PictureSample>& luma) {
    double longest = 0;
    size_t start = 0;
    for (size_t i = 1; i < luma.size(); ++i) {
        // Compares with the stretch's first sample, not the previous one, so slow drift still ends
        // it: lumas 100, 100.2, 100.4, 100.6 at 0, 0.04, 0.08, 0.12 s restart at 0.12, leaving a
        // longest of 0.08 s.
        if (std::abs(luma[i].luma - luma[start].luma) >= 0.5) start = i;
        longest = std::max(longest, luma[i].seconds - luma[start].seconds);
    }
    return longest;
}

bool WaitFor(const std::function<bool()>& condition) {
    // 600 polls 50 ms apart, about 30 s, then one final check.
    for (int i = 0; i < 600; ++i) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

double LargestVideoStep(const ProbedStream& video) {
    // A sorted copy, since packets come in decode order; pts 0, 80, 40 in a 1/1000 time base sort
    // to 0, 40, 80 for a largest step of 0.04 s.
    std::vector<int64_t> pts = video.pts;
    std::sort(pts.begin(), pts.end());
    int64_t largest = 0;
    for (size_t i = 1; i < pts.size(); ++i) largest = std::max(largest, pts[i] - pts[i - 1]);
    return largest * av_q2d(video.timeBase);
}
