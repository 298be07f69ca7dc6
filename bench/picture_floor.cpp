// The floor's three stages, each on a thread of its own, handing pictures on through
// small rings: grabbed pictures to the conversion, converted ones to the encoder.
#include "bench/picture_floor.h"

#include <windows.h>
#include <mmsystem.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/bench_cases.h"
#include "bench/child_process.h"
#include "bench/sync_scene.h"
#include "bench/thread_split.h"
#include "common/setting_data.h"
#include "common/thread_name.h"
#include "devices/screen/screen_grabber.h"
#include "engine/capture_crop_scaler.h"
#include "engine/capture_screen_crop.h"
#include "engine/writer_video_encoder.h"

namespace {

constexpr int kFramesPerSecond = 25;
constexpr int kGrabbed = 3;    // as many pictures as the device has sample buffers
constexpr int kConverted = 2;  // the writer converts into one picture; one more lets both stages run
const char kTag[] = "vistrel-bench floor=";

// Indexes handed from one stage to the next; Take waits, and says false once the
// queue is closed and empty.
class Handoff {
public:
    void Put(int index) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            queue_.push_back(index);
        }
        changed_.notify_one();
    }
    // Never waits; the grab stage uses it to skip a slot rather than fall behind.
    bool TryTake(int* index) {
        std::lock_guard<std::mutex> hold(lock_);
        if (queue_.empty()) return false;
        *index = queue_.front();
        queue_.pop_front();
        return true;
    }
    bool Take(int* index) {
        std::unique_lock<std::mutex> hold(lock_);
        // Queued indexes can still be taken after Close; false comes only once the queue is closed
        // and empty, so a consumer drains everything before it stops.
        changed_.wait(hold, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return false;
        *index = queue_.front();
        queue_.pop_front();
        return true;
    }
    void Close() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            closed_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<int> queue_;
    bool closed_ = false;
};

double SecondsNow() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / frequency;
}

// Kernel plus user time of the calling thread, so each stage calls it on its own thread before it
// closes its output.
double OwnThreadSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}

// Each grabber index and each picture index is always in exactly one place: its free queue, its
// filled queue, or held by the stage working on it. Open must succeed before Run; if Open fails,
// the destructor still frees whatever was made.
class FloorPipeline {
public:
    FloorPipeline(const RECT& desktop, const RECT& crop) : desktop_(desktop), crop_(crop) {}
    ~FloorPipeline() {
        for (AVFrame*& picture : pictures_) av_frame_free(&picture);
        for (uint8_t*& buffer : buffers_) av_free(buffer);
        avcodec_free_context(&encoder_);
        avformat_free_context(format_);
    }

    // Creates kGrabbed grabbers and kConverted pictures and puts every index in its free queue.
    // The encoder takes the bitrate and definition from the saved settings. Any failure reports
    // "<part> could not be set up".
    bool Open(std::string* error) {
        const SettingRecord settings = CSettingData::GetInstance()->GetSettings();
        drawMouse_ = settings.Point;
        // The encoded size is the crop's size, while the grabbers and the scaler's input use the
        // full desktop.
        const int width = crop_.right - crop_.left, height = crop_.bottom - crop_.top;
        const int desktopWidth = desktop_.right - desktop_.left, desktopHeight = desktop_.bottom - desktop_.top;
        if (!scaler_.Init(desktopWidth, desktopHeight, AV_PIX_FMT_BGR0, crop_)) return Fail(error, "converter");
        for (int i = 0; i < kGrabbed; ++i) {
            grabbers_.push_back(std::make_unique<CScreenGrabber>(desktop_));
            if (!grabbers_.back()->Grab(drawMouse_)) return Fail(error, "grab");  // its memory made before the run
            freeGrabbed_.Put(i);
        }
        for (int i = 0; i < kConverted; ++i) {
            IYFrame(&pictures_[i], &buffers_[i], AV_PIX_FMT_YUV420P, width, height);
            if (!pictures_[i]) return Fail(error, "picture");
            freeConverted_.Put(i);
        }
        const AVCodec* codec = nullptr;
        if (avformat_alloc_output_context2(&format_, nullptr, "mp4", nullptr) < 0 ||
            !vcoHandle(format_, &encoder_, &codec, AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P, width, height,
                       ParseVideoBitrate(settings.VBitrate), kFramesPerSecond, kVideoQmin,
                       quality_to_value(settings.Definition), kVideoMaxBFrames))
            return Fail(error, "encoder");
        return true;
    }

    // Runs the three stages for `seconds`; the encoder is drained at the end.
    void Run(double seconds) {
        // Closing its output ends each stage's loop in turn: grab, then conversion, then encode.
        // So the joins return in this order, and the encoder is flushed last.
        std::thread grab(&FloorPipeline::GrabMain, this, seconds);
        std::thread convert(&FloorPipeline::ConvertMain, this);
        std::thread encode(&FloorPipeline::EncodeMain, this);
        grab.join();
        convert.join();
        encode.join();
    }

    int Encoded() const { return encoded_; }
    // CPU seconds of each stage's own thread.
    double GrabSeconds() const { return grabSeconds_; }
    double ConversionSeconds() const { return conversionSeconds_; }
    double EncodeSeconds() const { return encodeSeconds_; }

private:
    static bool Fail(std::string* error, const char* what) {
        *error = std::string(what) + " could not be set up";
        return false;
    }

    // At the device's pace: a picture per slot, a slot skipped when no picture is
    // free or the grab came too late for it.
    void GrabMain(double seconds) {
        NameCurrentThread(L"floor grab");
        timeBeginPeriod(1);
        // timeBeginPeriod(1) lets Sleep wake within about a millisecond of each 40 ms slot.
        const double interval = 1.0 / kFramesPerSecond, start = SecondsNow();
        for (double due = start; due < start + seconds; due += interval) {
            const double ahead = due - SecondsNow();
            if (ahead > 0) Sleep(DWORD(ahead * 1000));
            const double late = SecondsNow() - due;
            // Slots already missed are dropped, not replayed. Example: waking 0.09 s late moves
            // due on by int(0.09 / 0.04) = 2 slots, this grab still runs, and the next due time is
            // 0.03 s away.
            if (late >= interval) due += int(late / interval) * interval;
            int index;
            // With no free grabber the slot is lost; the loop does not wait.
            if (!freeGrabbed_.TryTake(&index)) continue;
            grabbers_[index]->Grab(drawMouse_);
            grabbed_.Put(index);
        }
        timeEndPeriod(1);
        grabSeconds_ = OwnThreadSeconds();
        grabbed_.Close();
    }

    void ConvertMain() {
        NameCurrentThread(L"floor conversion");
        const int width = desktop_.right - desktop_.left, height = desktop_.bottom - desktop_.top;
        AVFrame* captured = av_frame_alloc();
        captured->format = AV_PIX_FMT_BGR0;
        captured->width = width;
        captured->height = height;
        // A negative stride, with data pointing at the last row, reads the grabber's rows from the
        // bottom up without a copy. Example: at 1920×1080, data starts at 1079 × 7680 bytes.
        captured->linesize[0] = -width * 4;  // bottom-up, as FFmpeg reads the device's pictures
        int grabbed, converted;
        // The free picture is taken only after a grabbed one arrives, so conversion ends when
        // grabbed_ closes without ever holding an unused picture.
        while (grabbed_.Take(&grabbed) && freeConverted_.Take(&converted)) {
            captured->data[0] = const_cast<BYTE*>(grabbers_[grabbed]->Bits()) + size_t(height - 1) * width * 4;
            scaler_.Convert(captured, pictures_[converted]);
            // The grabber is handed back once it is converted, so grabbing can refill it while the
            // encoder works.
            freeGrabbed_.Put(grabbed);
            converted_.Put(converted);
        }
        av_frame_free(&captured);
        conversionSeconds_ = OwnThreadSeconds();
        converted_.Close();
    }

    void EncodeMain() {
        NameCurrentThread(L"floor encode");
        AVPacket* packet = av_packet_alloc();
        int index;
        int64_t pts = 0;
        while (converted_.Take(&index)) {
            // pts counts encoded pictures, not grab slots, so a skipped slot leaves no gap.
            pictures_[index]->pts = pts++;
            if (avcodec_send_frame(encoder_, pictures_[index]) == 0) Receive(packet);
            freeConverted_.Put(index);
        }
        // A null frame flushes the encoder so the packets it holds are counted.
        if (avcodec_send_frame(encoder_, nullptr) == 0) Receive(packet);
        av_packet_free(&packet);
        encodeSeconds_ = OwnThreadSeconds();
    }

    void Receive(AVPacket* packet) {
        // Packets are only counted, then released; nothing is written to a file.
        while (avcodec_receive_packet(encoder_, packet) == 0) {
            ++encoded_;
            av_packet_unref(packet);
        }
    }

    RECT desktop_, crop_;
    bool drawMouse_ = true;
    CCropScaler scaler_;
    std::vector<std::unique_ptr<CScreenGrabber>> grabbers_;
    AVFrame* pictures_[kConverted] = {};
    uint8_t* buffers_[kConverted] = {};
    AVFormatContext* format_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    Handoff freeGrabbed_, grabbed_, freeConverted_, converted_;
    int encoded_ = 0;
    double grabSeconds_ = 0, conversionSeconds_ = 0, encodeSeconds_ = 0;
};

// x264's own threads: they have no names, and live as long as the encoder.
double UnnamedSeconds(const std::vector<ThreadShare>& shares) {
    // Returns the CPU seconds of the first share named "unnamed", or 0 when there is none.
    for (const ThreadShare& share : shares)
        if (share.name == "unnamed") return share.cpuSeconds;
    return 0;
}

}  // namespace

int RunPictureFloorChild(int width, int height, double seconds) {
    const RECT desktop = DesktopRect();
    // As the recorder records the whole screen: the device covers the desktop, the
    // file its top-left width x height.
    const RECT crop = CropForArea(RECT{desktop.left, desktop.top, desktop.left + width, desktop.top + height}, desktop);
    FloorPipeline pipeline(desktop, crop);
    std::string error;
    if (!pipeline.Open(&error)) {
        printf("%serror %s\n", kTag, error.c_str());
        return 2;
    }
    // The snapshot is taken after Open, so setup is not counted as x264 time.
    const ThreadSnapshot before = SnapshotOwnThreads();
    pipeline.Run(seconds);
    // Combines the encode thread's own time with the unnamed threads' time during the run.
    const double x264 = pipeline.EncodeSeconds() + UnnamedSeconds(SpentBetween(before, SnapshotOwnThreads()));
    printf("%s%.3f %.3f %.3f %d\n", kTag, pipeline.GrabSeconds(), pipeline.ConversionSeconds(), x264,
           pipeline.Encoded());
    fflush(stdout);
    return 0;
}

PictureFloor MeasurePictureFloor(int width, int height, double seconds) {
    const RECT desktop = DesktopRect();
    SyncScene scene(desktop.right - desktop.left, desktop.bottom - desktop.top, seconds + 8);
    wchar_t path[MAX_PATH], args[64];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Example: width 1280, height 720 and 10 seconds give " --floor 1280 720 10.0".
    swprintf(args, 64, L" --floor %d %d %.1f", width, height, seconds);
    const ChildResult child = RunChild(L"\"" + std::wstring(path) + L"\"" + args);
    PictureFloor floor;
    // The last tag line is parsed, so any earlier output is ignored.
    const size_t at = child.output.rfind(kTag);
    if (!child.started || at == std::string::npos) {
        floor.error = child.started ? "no result" : "not started";
        return floor;
    }
    const char* text = child.output.c_str() + at + sizeof(kTag) - 1;
    floor.ok = sscanf(text, "%lf %lf %lf %d", &floor.grab, &floor.conversion, &floor.x264, &floor.pictures) == 4;
    // A child's "error ..." line fails the four-value parse, and its first 80 characters after the
    // tag become the error.
    if (!floor.ok) floor.error = child.output.substr(at + sizeof(kTag) - 1, 80);
    return floor;
}
