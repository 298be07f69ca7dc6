/*
 * Drives CSaveVideoFileThread in tests without capture devices. OpenWriter configures a writer
 * from a WriterSetup and ties its clock to g_captureNow. RunCapture turns a CaptureScript into a
 * time-sorted list of synthetic pictures and tones, sets g_captureNow to each one's time, and
 * passes it through CPacketRules as a capture source would before handing it to the writer.
 * SplitAsTheController repeats the controller's locked sequence for starting a new part. The rest
 * are fixtures: log line counting, FFmpeg warning collection, settings in a temporary working
 * folder, and file faults that fail opens or writes or block them.
 */
#include "tests/engine/writer_harness.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "common/logger.h"
#include "common/text_convert.h"
#include "engine/capture_crop_scaler.h"
#include "engine/capture_packet_rules.h"
#include "tests/support/armed_setup.h"
#include "tests/support/record_globals_reset.h"

// Ten million ticks a second, rounded to the nearest: 0.01 s is 100000 ticks.
int64_t CaptureTicks(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e7)); }

SourceSet Used(bool screen, bool systemSound, bool microphone) {
    SourceSet set;
    if (screen) set.Add(kSourceScreen);
    if (systemSound) set.Add(kSourceSystemSound);
    if (microphone) set.Add(kSourceMicrophone);
    return set;
}

// Luma is 40 + 2 * ((x + y/4 + index) mod 64), so from 40 to 166, shifting one step per picture. U
// runs from 128 to 191 down the rows, and V from 65 to 128, since -y % 64 keeps its sign.
AVFrame* MakePicture(int width, int height, int index) {
    AVFrame* f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width;
    f->height = height;
    av_frame_get_buffer(f, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(40 + (x + y / 4 + index) % 64 * 2);
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x)
                f->data[p][y * f->linesize[p] + x] = static_cast<uint8_t>(128 + (p == 1 ? y : -y) % 64);
    return f;
}

// Sample i sits at absolute position first + i, so frames made with first = index * samples join
// into one unbroken wave. An hz of 0 or less gives a constant amp. Interleaved samples sit at i *
// channels + c in plane 0, planar ones at i in plane c. An amp of 0.3 in S16 gives 9830.
AVFrame* MakeTone(int rate, int channels, AVSampleFormat fmt, int samples, int64_t first, double hz, double amp) {
    AVFrame* f = av_frame_alloc();
    f->format = fmt;
    f->sample_rate = rate;
    f->nb_samples = samples;
    av_channel_layout_default(&f->ch_layout, channels);
    av_frame_get_buffer(f, 0);
    const bool planar = av_sample_fmt_is_planar(fmt);
    for (int i = 0; i < samples; ++i) {
        const double v = hz > 0 ? amp * std::sin(2 * M_PI * hz * (first + i) / rate) : amp;
        for (int c = 0; c < channels; ++c) {
            const int at = planar ? i : i * channels + c;
            uint8_t* plane = f->extended_data[planar ? c : 0];
            switch (fmt) {
                case AV_SAMPLE_FMT_S16:
                case AV_SAMPLE_FMT_S16P:
                    reinterpret_cast<int16_t*>(plane)[at] = static_cast<int16_t>(std::lrint(v * 32767));
                    break;
                case AV_SAMPLE_FMT_S32:
                    reinterpret_cast<int32_t*>(plane)[at] = static_cast<int32_t>(std::llrint(v * 2147483647.0));
                    break;
                case AV_SAMPLE_FMT_FLT:
                case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(plane)[at] = static_cast<float>(v); break;
                default: break;
            }
        }
    }
    return f;
}

FakeInput::FakeInput() : ctx_(avformat_alloc_context()) {
    AVStream* st = avformat_new_stream(ctx_, nullptr);
    st->time_base = kCaptureTimeBase;
}

FakeInput::~FakeInput() { avformat_free_context(ctx_); }

namespace {
// The capture clock's now for the writers the harness opens: the time of the packet
// being fed (before the first, just before kCaptureStart).
std::atomic<int64_t> g_captureNow{kCaptureStart - 1};
}  // namespace

// g_captureNow is reset so each writer's clock starts just before kCaptureStart. With two feeds
// both go out at kMixSampleRate and each is marked as recorded alongside the other; one feed keeps
// its own rate. Init reads g_userSelMode, so a caller sets it before this call.
std::unique_ptr<CSaveVideoFileThread> OpenWriter(const WriterSetup& setup, osRecord* owner, bool* opened) {
    auto writer = std::make_unique<CSaveVideoFileThread>(owner);
    g_captureNow = kCaptureStart - 1;
    writer->Clock().SetTimeSource([] { return g_captureNow.load(); });
    writer->SetFrameRate(25);
    writer->SetSplit(setup.split);
    writer->SetOutputName(setup.name);
    writer->SetAudioCodecId(setup.audioCodec);
    writer->SetCrop(setup.crop);
    const bool two = setup.sounds.size() == 2;
    SourceSet sources;
    if (setup.video) sources.Add(kSourceScreen);
    for (const SoundFeed& s : setup.sounds) {
        AudioInputParams p;
        p.channels = s.channels;
        p.in_sample_rate = s.rate;
        p.out_sample_rate = two ? CSaveVideoFileThread::kMixSampleRate : s.rate;
        p.time_base_num = kCaptureTimeBase.num;
        p.time_base_den = kCaptureTimeBase.den;
        AVChannelLayout layout;
        av_channel_layout_default(&layout, s.channels);
        p.channel_layout = layout.u.mask;
        p.sample_fmt = s.format;
        // This is called per feed, so the last feed's channel count is the one left set.
        writer->SetAudioChannels(s.channels);
        writer->SetAudioInput(s.type, p);
        writer->SetOtherSourceRecorded(s.type, two);
        writer->SetInputSampleRate(s.type, s.rate);
        sources.Add(s.type);
    }
    *opened = writer->Init(ArmedSetup(g_userSelMode, {}, sources));
    writer->SetRecordState(_RecordingState);
    return writer;
}

namespace {

struct Event {
    int64_t pts;
    int source;  // -1 video, else index into the script's sounds
    int64_t index;
};

// Video falls at i / fps for round(seconds * fps) frames. Sound comes in frames of n samples
// (frameSamples, or else 10 ms, which is 441 at 44100) at offset + i * n / (rate * clock). Frames
// from until up to resume are skipped, for good when resume is below 0. The index i keeps
// counting, so the tone picks up its phase after a gap.
std::vector<Event> Timeline(const CaptureScript& s) {
    std::vector<Event> events;
    if (s.video)
        for (int64_t i = 0; i < std::llround(s.seconds * s.fps); ++i)
            events.push_back({kCaptureStart + CaptureTicks(double(i) / s.fps), -1, i});
    for (size_t k = 0; k < s.sounds.size(); ++k) {
        const SoundFeed& f = s.sounds[k];
        const int n = f.frameSamples ? f.frameSamples : f.rate / 100;
        for (int64_t i = 0;; ++i) {
            const double at = f.offset + double(i) * n / (f.rate * f.clock);
            if (at >= s.seconds) break;
            if (f.until >= 0 && at >= f.until && (f.resume < 0 || at < f.resume)) continue;
            events.push_back({kCaptureStart + CaptureTicks(at), static_cast<int>(k), i});
        }
    }
    // At equal times video (-1) comes before sound, and sound comes in feed order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.pts != b.pts ? a.pts < b.pts : a.source < b.source;
    });
    return events;
}

}  // namespace

int RunCapture(CSaveVideoFileThread& w, const CaptureScript& s) {
    FakeInput input;
    SourceSet used;
    if (s.video) used.Add(kSourceScreen);
    for (const SoundFeed& f : s.sounds) used.Add(f.type);
    // A pauseFrom below 0 pauses from the start, while a pauseTo below 0 makes the interval empty.
    const int64_t pauseFrom = s.pauseFrom < 0 ? -1 : kCaptureStart + CaptureTicks(s.pauseFrom);
    const int64_t pauseTo = s.pauseTo < 0 ? -1 : kCaptureStart + CaptureTicks(s.pauseTo);
    CCropScaler scaler;  // the screen thread's, for the harness's pictures
    scaler.Init(kPictureWidth, kPictureHeight, AV_PIX_FMT_YUV420P, w.Crop());
    int pictures = 0;
    for (const Event& e : Timeline(s)) {
        if (e.pts < kCaptureStart + CaptureTicks(s.from)) continue;
        const int32_t type = e.source < 0 ? kSourceScreen : s.sounds[e.source].type;
        const bool paused = e.pts >= pauseFrom && e.pts < pauseTo;
        g_captureNow = e.pts;  // each packet is read as it is captured
        w.SetRecordState(paused ? _PauseState : _RecordingState);
        // The capture sources' own rules decide what reaches the writer.
        const CPacketRules rules(type, used, "harness");
        const int64_t captured = rules.CaptureTime(w, e.pts);
        if (rules.Drops(w, g_userSelMode, captured)) {
            rules.OnDropped(w, e.pts, captured);
            continue;
        }
        // If AlignFirstPacket refuses a packet, ResolvePause is never called for it.
        if (!rules.AlignFirstPacket(w, e.pts) || !rules.ResolvePause(w, e.pts, captured)) continue;
        if (e.source < 0) {
            AVFrame* picture = MakePicture(kPictureWidth, kPictureHeight, static_cast<int>(e.index));
            // Pictures get the relative time, while sound below takes the raw capture time. The
            // return value counts only the pictures the writer accepted.
            if (w.HandlefFrame1(picture, scaler, w.RelativePts(e.pts), kCaptureTimeBase)) ++pictures;
            av_frame_free(&picture);
        } else {
            const SoundFeed& f = s.sounds[e.source];
            const int n = f.frameSamples ? f.frameSamples : f.rate / 100;
            AVFrame* frame = MakeTone(f.rate, f.channels, f.format, n, e.index * n, f.hz, f.amp);
            w.paToL(frame, e.pts, f.type, input.get(), 0);
            av_frame_free(&frame);
        }
    }
    return pictures;
}

// SplitGate is held exclusively while the current part is closed and the next one opened. Only
// when that open succeeds do the clock resets and ClAF run and the earlier state come back; a
// failed open leaves the gate state at _StopState. FinishClosedPart runs after the gate is
// released.
bool SplitAsTheController(CSaveVideoFileThread& w) {
    const int32_t state = w.RecordState();
    std::unique_lock<std::shared_timed_mutex> gate(w.SplitGate());
    w.SetGateState(_StopState);
    w.ClosePart(true);
    const bool opened = w.HandleoStream(false);
    if (opened) {
        w._wfi_fip_up2(0);
        w.RPaPar();
        w.ResetAlignment();
        w.ClAF();
        w.SetGateState(state);
    }
    gate.unlock();
    w.FinishClosedPart();
    return opened;
}

// Returns -1 when the writer does not open, and otherwise the picture count. coPutFun runs after
// the last event.
int RecordFile(const WriterSetup& setup, osRecord* owner, double seconds, double pauseFrom, double pauseTo) {
    bool opened = false;
    auto writer = OpenWriter(setup, owner, &opened);
    if (!opened) return -1;
    CaptureScript script;
    script.video = setup.video;
    script.sounds = setup.sounds;
    script.seconds = seconds;
    script.pauseFrom = pauseFrom;
    script.pauseTo = pauseTo;
    const int pictures = RunCapture(*writer, script);
    writer->coPutFun();
    return pictures;
}

LogCapture::LogCapture(const std::wstring& path) : path_(path) { g_logger.Open(WideToUtf8(path).c_str()); }

LogCapture::~LogCapture() { g_logger.Close(); }

// Counts the lines that contain every one of the texts; with an empty list, every line counts.
int LogCapture::CountLines(std::initializer_list<const char*> texts) const {
    int count = 0;
    for (const std::string& line : testing_support::SplitLines(testing_support::ReadFileBytes(path_))) {
        bool all = true;
        for (const char* text : texts) all = all && line.find(text) != std::string::npos;
        if (all) ++count;
    }
    return count;
}

namespace {
std::mutex g_warningLock;
std::vector<std::string> g_warnings;

// Higher FFmpeg levels are less severe, so only warnings, errors and worse are kept. Lines are cut
// at 1024 bytes, and the lock guards the logs that come from other threads.
void CollectWarnings(void* avcl, int level, const char* fmt, va_list args) {
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    int prefix = 1;
    av_log_format_line(avcl, level, fmt, args, line, sizeof line, &prefix);
    std::lock_guard<std::mutex> guard(g_warningLock);
    g_warnings.push_back(line);
}
}  // namespace

// The first Take throws away older lines, so a test sees only the warnings logged during this
// object's life.
FfmpegWarnings::FfmpegWarnings() {
    Take();
    av_log_set_callback(CollectWarnings);
}

FfmpegWarnings::~FfmpegWarnings() { av_log_set_callback(av_log_default_callback); }

// The swap empties the store, so each line is handed out once.
std::vector<std::string> FfmpegWarnings::Take() {
    std::lock_guard<std::mutex> guard(g_warningLock);
    std::vector<std::string> out;
    out.swap(g_warnings);
    return out;
}

// Moves the working folder into the given folder and saves settings pointing there, after
// resetting the globals. The destructor restores the old folder and resets the globals again.
TestSettings::TestSettings(const std::wstring& folder) {
    testing_support::ResetRecordGlobals();
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    previousFolder_ = current;
    SetCurrentDirectoryW(folder.c_str());
    record.path = folder;
    Save(record);
    g_userSelMode = kSelModeRegion;
}

TestSettings::~TestSettings() {
    SetCurrentDirectoryW(previousFolder_.c_str());
    testing_support::ResetRecordGlobals();
}

void TestSettings::Save(const SettingRecord& r) {
    record = r;
    CSettingData::GetInstance()->Save(record);
}

// A manual-reset event, unset at first, that held writes and syncs wait on. The destructor
// releases holds before it unregisters and closes the event.
FileFaults::FileFaults() : m_released(CreateEventW(nullptr, TRUE, FALSE, nullptr)) { SetRecordFileFaults(this); }

FileFaults::~FileFaults() {
    Release();
    SetRecordFileFaults(nullptr);
    CloseHandle(m_released);
}

void FileFaults::FailOpen(const std::wstring& pathPart, DWORD error) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_openPart = pathPart;
    m_openError = error;
}

// A write fails once its end passes from: with from at 1000, 200 bytes at 900 fail, but 200 bytes
// at 800 do not.
void FileFaults::FailWrites(const std::wstring& pathPart, int64_t from, DWORD error) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_writePart = pathPart;
    m_writeFrom = from;
    m_writeError = error;
}

void FileFaults::HoldWrites(const std::wstring& pathPart) {
    std::lock_guard<std::mutex> lock(m_lock);
    ResetEvent(m_released);
    m_holdPart = pathPart;
}

void FileFaults::HoldSyncs(const std::wstring& pathPart) {
    std::lock_guard<std::mutex> lock(m_lock);
    ResetEvent(m_released);
    m_holdSyncPart = pathPart;
}

// The parts are cleared first, then the event is set and stays set, so all waiters go on until a
// Hold resets it.
void FileFaults::Release() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_holdPart.clear();
        m_holdSyncPart.clear();
    }
    SetEvent(m_released);
}

void FileFaults::Clear() {
    Release();
    std::lock_guard<std::mutex> lock(m_lock);
    m_openPart.clear();
    m_writePart.clear();
}

DWORD FileFaults::OpenError(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_openPart.empty() && path.find(m_openPart) != std::wstring::npos ? m_openError : ERROR_SUCCESS;
}

// A failing write is answered before the hold check, so it never blocks. The wait is outside the
// lock so that Release can take the lock.
DWORD FileFaults::WriteError(const std::wstring& path, int64_t offset, int size) {
    bool hold;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_writePart.empty() && path.find(m_writePart) != std::wstring::npos && offset + size > m_writeFrom)
            return m_writeError;
        hold = !m_holdPart.empty() && path.find(m_holdPart) != std::wstring::npos;
    }
    if (hold) {
        m_holding = true;
        WaitForSingleObject(m_released, 60000);  // a bound for a test that fails: no test waits that long
        m_holding = false;
    }
    return ERROR_SUCCESS;
}

void FileFaults::BeforeSync(const std::wstring& path) {
    bool hold;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        hold = !m_holdSyncPart.empty() && path.find(m_holdSyncPart) != std::wstring::npos;
    }
    if (!hold) return;
    m_syncHolding = true;
    WaitForSingleObject(m_released, 60000);  // a bound for a test that fails
    m_syncHolding = false;
}
