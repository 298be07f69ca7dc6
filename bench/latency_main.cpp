// How soon what the user does shows: Vistrel.exe started as a user starts it, full
// screen chosen by a click, and record pressed with its hotkey (F8) through
// SendInput, 5 times with the countdown and 5 without. From the key press it times
// the countdown's first frame on screen, timer 1 (the program's line "g_recordeState
// = _RecordingState;"), the recording toolbar on screen and the first picture in the
// file (its time code, painted on the desktop as it was captured); then, while
// recording, each overlay hotkey to its effect on screen: the spotlight (Ctrl+Q),
// the drawing board (F1) and pause (Alt+F2); the countdown's frames as they change
// on screen; and the toolbar's slide out of view from the edge it stands at and back
// when the cursor touches it. The runs with the countdown record the full screen;
// those without it record a region, chosen with the area menu's 1280x720, timed
// from that click to the region frame on screen. The screen is read back itself. Also a
// plain window's hide, which shows whether Wine waits for a window manager; and, from
// the program's own watch, the UI-thread messages of 50 ms or more while recording.
// Prints the median, min and max of each, and where the start's time goes: the
// hotkey's arrival and the countdown window made, from the program's own lines.
// LATENCY_VERBOSE=1 echoes the program's lines.
//
//   vistrel_latency_bench --program <folder with Vistrel.exe> --out <folder> [--runs N]
// Needs the capture devices registered and a 1920x1080 desktop (bench/latency.sh).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/latency_program.h"
#include "bench/latency_screen.h"
#include "common/text_convert.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

const POINT kCountdownProbe{890, 630};  // inside the countdown's disc, off its digit and ring
const POINT kSpotlightCursor{300, 700};
const POINT kSpotlightProbe{1500, 200};                       // far from the spot: darkened by the spotlight
const POINT kSpotlightCursorFar{700, 760};                    // where the spot is sent to and from the cursor's place
const POINT kFullScreenButton{86, 140};                       // "btn_all_screen" in the main window
const POINT kAreaMenuButton{274, 211};                        // "sel_set" in the main window
const POINT kHdPresetItem{88, 76};                            // "menu_sel_hd" in the area menu: 1280x720 on this screen
const RECT kHdRegion{320, 180, 1600, 900};                    // that preset, centred on the 1920x1080 desktop
const RECT kPauseButton{12, 7, 44, 39};                       // "btn_pause" in the toolbar
constexpr int kCountdownFrames = 90, kCountdownFrameMs = 30;  // the animation as designed
constexpr double kSlideCheckMs = 5000;                        // the toolbar's timer that starts a slide out
constexpr int kSlideStrip = 10;                               // what stays on screen of a bar slid out

struct Options {
    std::wstring program, out;
    int runs = 5;
};

// The rows of the runs that record the region without the countdown.
const char kRegionSuffix[] = " (region, no countdown)";

// Samples of each measure, in ms from the action.
using Samples = std::map<std::string, std::vector<double>>;

// The first time at or after now that done() holds, polling; negative on timeout.
template <class F>
double PollUntil(F done, double timeoutMs) {
    const double until = NowMs() + timeoutMs;
    while (NowMs() < until) {
        if (done()) return NowMs();
        PumpFor(0);
    }
    return -1;
}

HWND VisibleWindow(const wchar_t* className) {
    HWND window = FindWindowW(className, nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool WindowShownOnScreen(const wchar_t* className) {
    HWND window = VisibleWindow(className);
    if (!window) return false;
    RECT rc{};
    GetWindowRect(window, &rc);
    const POINT c = Centre(rc);
    return CoversBackdrop(ScreenPixel(c.x, c.y));
}

// Whether anything other than the backdrop shows in rect.
bool RectCoversBackdrop(const RECT& rect) {
    for (LONG y = rect.top; y < rect.bottom; y += 2)
        for (LONG x = rect.left; x < rect.right; x += 2)
            if (CoversBackdrop(ScreenPixel(x, y))) return true;
    return false;
}

// The time code of the file's first picture, ms; -1 when it cannot be read. The
// picture shows the screen from areaOrigin on.
int FirstPictureTimeCode(const std::wstring& path, POINT areaOrigin) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, WideToUtf8(path).c_str(), nullptr, nullptr) < 0) return -1;
    int ms = -1;
    const AVCodec* codec = nullptr;
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
                           ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)
                           : -1;
    AVCodecContext* decoder = stream >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    if (decoder && avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(decoder, codec, nullptr) >= 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool got = false;
        while (!got && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0)
                got = avcodec_receive_frame(decoder, frame) >= 0;
            av_packet_unref(packet);
        }
        if (!got && avcodec_send_packet(decoder, nullptr) >= 0) got = avcodec_receive_frame(decoder, frame) >= 0;
        if (got) ms = ReadTimeCodeMs(frame->data[0], frame->linesize[0], frame->width, frame->height, areaOrigin);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return ms;
}

std::wstring NewestRecording(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*.mp4").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return L"";
    std::wstring newest;
    FILETIME newestTime{};
    do {
        if (newest.empty() || CompareFileTime(&found.ftLastWriteTime, &newestTime) > 0) {
            newest = found.cFileName;
            newestTime = found.ftLastWriteTime;
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return folder + L"\\" + newest;
}

// The program's own watch (VISTREL_SLOW_MESSAGE_MS): one line per UI-thread message
// that took kSlowMessageMs or more, "... [ms]N".
constexpr int kSlowMessageMs = 50;
const char kSlowMessageLine[] = "slow message";

void TallySlowMessages(Samples& samples, const std::vector<std::string>& lines, const char* suffix) {
    double longest = 0;
    for (const std::string& line : lines) {
        fprintf(stderr, "  %s\n", line.c_str());
        const size_t at = line.rfind("[ms]");
        if (at != std::string::npos) longest = std::max(longest, atof(line.c_str() + at + 4));
    }
    samples[std::string("UI-thread messages of 50 ms or more while recording") + suffix].push_back(
        static_cast<double>(lines.size()));
    samples[std::string("the longest of them (0 when none)") + suffix].push_back(longest);
}

void PrepareProgram(const Options& o, bool countdown, const std::wstring& out) {
    const std::wstring settings = o.program + L"\\setting_record.ini", main = o.program + L"\\Tessel.ini";
    WritePrivateProfileStringW(L"Output", L"path", out.c_str(), settings.c_str());
    WritePrivateProfileStringW(L"Record", L"Check_Countdown", countdown ? L"1" : L"0", settings.c_str());
    WritePrivateProfileStringW(L"HotkeyTip", L"HotkeyNoshow", L"1", main.c_str());
    // Full screen when the program starts: the region frame shows only once a run chooses a region.
    WritePrivateProfileStringW(L"SelArea", L"AllScreen", L"1", main.c_str());
}

POINT ClientPoint(HWND window, POINT p) {
    ClientToScreen(window, &p);
    return p;
}

// Full screen chosen (the first click may only activate the window; a second one
// on the chosen option changes nothing).
void ChooseFullScreen(HWND main) {
    for (int click = 0; click < 2; ++click) {
        ClickAt(ClientPoint(main, kFullScreenButton));
        PumpFor(700);
    }
}

// The area menu opened and its 1280x720 chosen: timed from that click to the
// region frame's edge on screen. false when the menu did not open.
bool ChooseRegion(HWND main, Samples& samples) {
    HWND menu = nullptr;
    for (int click = 0; click < 2 && !menu; ++click) {
        ClickAt(ClientPoint(main, kAreaMenuButton));
        PollUntil([&] { return (menu = VisibleWindow(L"DuiMenuWnd")) != nullptr; }, 1500);
    }
    if (!menu) {
        fprintf(stderr, "  the area menu did not open\n");
        return false;
    }
    PumpFor(300);
    // The middle of the right edge: the main window moves beside the region, below its middle.
    const LONG middle = (kHdRegion.top + kHdRegion.bottom) / 2;
    const RECT edge{kHdRegion.right - 8, middle - 60, kHdRegion.right + 8, middle};
    if (RectCoversBackdrop(edge)) fprintf(stderr, "  the region frame's edge is covered before its click\n");
    RECT rc{};
    GetWindowRect(menu, &rc);
    const double clicked = NowMs();
    ClickAt(POINT{rc.left + kHdPresetItem.x, rc.top + kHdPresetItem.y});
    const double seen = PollUntil([&] { return RectCoversBackdrop(edge); }, 5000);
    if (seen >= 0) samples["the region frame (the area menu's 1280x720 clicked)"].push_back(seen - clicked);
    PumpFor(700);
    return true;
}

// The countdown's frames as they change on screen, from its first frame seen at
// firstSeen until the recording begins: how many showed, from the first to the
// last, and the longest a frame stayed before the last one.
void TimeCountdownFrames(Samples& samples, double firstSeen) {
    HWND window = FindWindowW(L"CountdownWnd", nullptr);
    RECT rc{};
    if (!window || !GetWindowRect(window, &rc)) return;
    const double designed = (kCountdownFrames - 1) * kCountdownFrameMs;
    std::vector<double> changes{firstSeen};
    uint64_t shown = ScreenSum(rc);
    while (NowMs() - firstSeen < designed + 250 && IsWindowVisible(window)) {
        Sleep(4);  // the X server serves the program and its capture between samples
        const uint64_t now = ScreenSum(rc);
        if (now != shown) changes.push_back(NowMs());
        shown = now;
    }
    double longest = 0;
    for (size_t i = 1; i < changes.size(); ++i) longest = std::max(longest, changes[i] - changes[i - 1]);
    samples["the countdown's frames seen on screen"].push_back(static_cast<double>(changes.size()));
    samples["the countdown's first frame to its last on screen"].push_back(changes.back() - firstSeen);
    samples["the longest a countdown frame stayed on screen"].push_back(longest);
}

// A point in the bar's body (inside its 4-pixel shadow), dx from its left edge.
POINT InBar(const RECT& bar, int dx) { return {bar.left + dx, (bar.top + bar.bottom) / 2}; }

bool ShownAt(POINT p) { return CoversBackdrop(ScreenPixel(p.x, p.y)); }

// One slide of the toolbar: from `from` to its first step on screen (moved), then
// from that step to its end (arrived), as "<slide>: <from>..." rows; false when
// either was not seen.
bool TimeSlide(Samples& samples, const std::string& slide, const std::string& fromWhat, double from,
               const std::function<bool()>& moved, const std::function<bool()>& arrived) {
    const double first = PollUntil(moved, 2000);
    const double last = first >= 0 ? PollUntil(arrived, 3000) : -1;
    if (first < 0 || last < 0) {
        fprintf(stderr, "  %s: not seen\n", slide.c_str());
        return false;
    }
    samples[slide + ": " + fromWhat + " to its first step on screen"].push_back(first - from);
    samples[slide + ": its first step to its last"].push_back(last - first);
    return true;
}

// The toolbar, standing against the screen's right edge, slides out of view when
// its timer finds the cursor away (kSlideCheckMs after it showed at shownAt), and
// back when the cursor rests on the strip left of it. Timed from its timer's due
// time and from the cursor's move to its first step on screen, then to its end.
void TimeToolbarSlide(Samples& samples, double shownAt) {
    HWND window = VisibleWindow(L"toolbar");
    RECT bar{};
    if (!window || !GetWindowRect(window, &bar)) return;
    const int screenRight = GetSystemMetrics(SM_CXSCREEN);
    double due = shownAt + kSlideCheckMs;
    while (due < NowMs() + 200) due += kSlideCheckMs;  // the check after the next one when that is too near
    const POINT start = InBar(bar, 12), end = InBar(bar, bar.right - bar.left - kSlideStrip - 6);
    PollUntil([&] { return NowMs() >= due - 100; }, kSlideCheckMs + 500);
    if (!TimeSlide(
            samples, "the toolbar's slide out", "its timer", due, [&] { return !ShownAt(start); },
            [&] { return !ShownAt(end); }))
        return;
    PumpFor(300);
    const double touched = NowMs();
    SetCursorPos(screenRight - kSlideStrip / 2, InBar(bar, 0).y);
    const POINT stepIn{screenRight - 2 * kSlideStrip, InBar(bar, 0).y};
    TimeSlide(
        samples, "the toolbar's slide in", "the cursor on its strip", touched, [&] { return ShownAt(stepIn); },
        [&] { return ShownAt(start); });
    PumpFor(200);
}

// Presses key and times its effect; then presses it again and waits for the effect to go.
void TimeToggle(Samples& samples, const std::string& name, WORD key, std::initializer_list<WORD> modifiers,
                const std::function<bool()>& shown) {
    const double pressed = NowMs();
    PressKey(key, modifiers);
    const double seen = PollUntil(shown, 5000);
    if (seen >= 0)
        samples[name].push_back(seen - pressed);
    else
        fprintf(stderr, "  %s: not seen within 5 s\n", name.c_str());
    PumpFor(300);
    PressKey(key, modifiers);
    PollUntil([&] { return !shown(); }, 5000);
    PumpFor(300);
}

// Vistrel.exe started with its main window up and moved out of the countdown's
// way; null when it did not come up.
HWND StartProgram(VistrelProcess& vistrel, const std::wstring& exe) {
    if (!vistrel.Start(exe)) return nullptr;
    if (vistrel.WaitForLine("[CVistrelFrame::InitWindow] end", NowMs(), 30000) < 0) return nullptr;
    HWND main = nullptr;
    if (PollUntil([&] { return (main = VisibleWindow(L"roverudedudovo")) != nullptr; }, 10000) < 0) return nullptr;
    PumpFor(500);
    SetWindowPos(main, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(300);
    return main;
}

// Record pressed (F8): from the key to the countdown and its frames, the toolbar and
// timer 1. The toolbar's time on screen, negative when it was not seen.
double TimeStart(VistrelProcess& vistrel, bool countdown, double pressed, const char* suffix, Samples& samples,
                 double* timer1) {
    PressKey(VK_F8);
    const double heard = vistrel.WaitForLine("WM_HOTKEY::KEYID_RECORDSTART", pressed, 5000);
    if (heard >= 0) samples[std::string("the hotkey reaches the program") + suffix].push_back(heard - pressed);
    if (countdown) {
        const double seen =
            PollUntil([] { return CoversBackdrop(ScreenPixel(kCountdownProbe.x, kCountdownProbe.y)); }, 5000);
        if (seen >= 0) {
            samples["countdown's first frame on screen"].push_back(seen - pressed);
            TimeCountdownFrames(samples, seen);
        }
    }
    const double toolbar = PollUntil([] { return WindowShownOnScreen(L"toolbar"); }, 10000);
    if (toolbar >= 0) samples[std::string("toolbar on screen") + suffix].push_back(toolbar - pressed);
    if (vistrel.WaitForLine("InitRecord()", pressed, 1000) < 0) {
        fprintf(stderr, "  the start was not taken\n");
        return -1;
    }
    if (countdown) {
        const double made = vistrel.WaitForLine("the countdown shows", pressed, 5000);
        if (made >= 0) samples["the countdown window made (its line)"].push_back(made - pressed);
    }
    *timer1 = vistrel.WaitForLine("g_recordeState = _RecordingState;", pressed, 5000);
    if (*timer1 >= 0) samples[std::string("timer 1") + suffix].push_back(*timer1 - pressed);
    return toolbar;
}

bool SpotlightShown() { return CoversBackdrop(ScreenPixel(kSpotlightProbe.x, kSpotlightProbe.y)); }

// Whether the spot's bright middle is at p: the backdrop shows there undarkened.
bool SpotAt(POINT p) { return !CoversBackdrop(ScreenPixel(p.x, p.y)); }

// With the spotlight on, the spot follows the mouse: from a jump of the mouse to
// the spot shown there, then from the end of a sweep (a move every 16 ms, as a
// hand moves it) to the spot at its end.
void TimeSpotFollowing(Samples& samples) {
    PressKey('Q', {VK_CONTROL});
    if (PollUntil(SpotlightShown, 5000) < 0) return;
    PumpFor(300);
    for (int jump = 0; jump < 4; ++jump) {
        const POINT to = jump % 2 ? kSpotlightCursor : kSpotlightCursorFar;
        const double moved = NowMs();
        MoveMouseTo(to);
        const double seen = PollUntil([&] { return SpotAt(to); }, 3000);
        if (seen >= 0) samples["the spot follows a jump of the mouse"].push_back(seen - moved);
        PumpFor(150);
    }
    constexpr int kSweepSteps = 25;
    for (int step = 1; step <= kSweepSteps; ++step) {
        MoveMouseTo(POINT{kSpotlightCursor.x + (kSpotlightCursorFar.x - kSpotlightCursor.x) * step / kSweepSteps,
                          kSpotlightCursor.y + (kSpotlightCursorFar.y - kSpotlightCursor.y) * step / kSweepSteps});
        PumpFor(16);
    }
    const double swept = NowMs();
    const double seen = PollUntil([] { return SpotAt(kSpotlightCursorFar); }, 3000);
    if (seen >= 0) samples["the spot at the end of a sweep of the mouse"].push_back(seen - swept);
    PressKey('Q', {VK_CONTROL});
    PollUntil([] { return !SpotlightShown(); }, 5000);
    MoveMouseTo(kSpotlightCursor);
    PumpFor(300);
}

// While recording: each overlay hotkey to its effect, the toolbar's slide, then
// the spot following the mouse.
void TimeOverlays(Samples& samples, double toolbarShown) {
    TimeToggle(samples, "spotlight (Ctrl+Q)", 'Q', {VK_CONTROL}, SpotlightShown);
    TimeToggle(samples, "drawing board (F1)", VK_F1, {}, [] { return WindowShownOnScreen(L"drawtoolbar"); });
    HWND bar = VisibleWindow(L"toolbar");
    RECT rc{};
    if (bar) GetWindowRect(bar, &rc);
    const RECT pause{rc.left + kPauseButton.left, rc.top + kPauseButton.top, rc.left + kPauseButton.right,
                     rc.top + kPauseButton.bottom};
    const uint64_t before = ScreenSum(pause);
    TimeToggle(samples, "pause (Alt+F2)", VK_F2, {VK_MENU}, [&] { return ScreenSum(pause) != before; });
    TimeToolbarSlide(samples, toolbarShown);
    TimeSpotFollowing(samples);
}

// With the countdown: full screen. Without it: the 1280x720 region.
bool RunOnce(const Options& o, Backdrop& backdrop, bool countdown, int run, Samples& samples) {
    const std::wstring out = o.out + (countdown ? L"\\countdown-" : L"\\region-") + std::to_wstring(run);
    CreateDirectoryW(out.c_str(), nullptr);
    PrepareProgram(o, countdown, out);
    VistrelProcess vistrel;
    HWND main = StartProgram(vistrel, o.program + L"\\Vistrel.exe");
    if (!main) return false;
    if (countdown)
        ChooseFullScreen(main);
    else if (!ChooseRegion(main, samples))
        return false;
    SetWindowPos(main, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetCursorPos(kSpotlightCursor.x, kSpotlightCursor.y);
    PumpFor(500);
    if (countdown && CoversBackdrop(ScreenPixel(kCountdownProbe.x, kCountdownProbe.y)))
        fprintf(stderr, "  the countdown's place is covered before the start\n");

    const char* suffix = countdown ? "" : kRegionSuffix;
    const double pressed = NowMs();
    backdrop.SetOrigin(pressed);
    double timer1 = -1;
    const double toolbar = TimeStart(vistrel, countdown, pressed, suffix, samples, &timer1);
    PumpFor(1500);
    if (countdown && toolbar >= 0) TimeOverlays(samples, toolbar);
    if (!countdown) PumpFor(2000);  // the region frame's border steps while it records

    const double stopAt = NowMs();
    if (timer1 >= 0) TallySlowMessages(samples, vistrel.LinesBetween(kSlowMessageLine, timer1, stopAt), suffix);
    PressKey(VK_F8);
    const bool stopped = vistrel.WaitForLine("[CVistrelFrame::onStopRecord] end", stopAt, 30000) >= 0;
    vistrel.End();
    backdrop.SetOrigin(0);
    const std::wstring file = stopped ? NewestRecording(out) : L"";
    const POINT origin = countdown ? POINT{0, 0} : POINT{kHdRegion.left, kHdRegion.top};
    const int code = file.empty() ? -1 : FirstPictureTimeCode(file, origin);
    if (code >= 0)
        samples[std::string("first frame in the file") + suffix].push_back(code);
    else
        fprintf(stderr, "  no time code read from the recording\n");
    return stopped;
}

void TimeHides(Samples& samples, int runs) {
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 200, 200, 400, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < runs; ++i) {
        ShowWindow(window, SW_SHOWNA);
        PumpFor(200);
        const double from = NowMs();
        ShowWindow(window, SW_HIDE);
        samples["a window's hide (ShowWindow SW_HIDE)"].push_back(NowMs() - from);
        PumpFor(100);
    }
    DestroyWindow(window);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Print(const Samples& samples) {
    const struct {
        const char* name;
        const char* target;
    } rows[] = {
        {"the hotkey reaches the program", ""},
        {"the countdown window made (its line)", ""},
        {"countdown's first frame on screen", "100"},
        {"the countdown's frames seen on screen", "90 frames"},
        {"the countdown's first frame to its last on screen", "2670"},
        {"the longest a countdown frame stayed on screen", ""},
        {"timer 1", "3000 +- 100"},
        {"toolbar on screen", "at timer 1"},
        {"first frame in the file", "timer 1 + 200"},
        {"spotlight (Ctrl+Q)", "100"},
        {"drawing board (F1)", "100"},
        {"pause (Alt+F2)", "100"},
        {"the spot follows a jump of the mouse", "100"},
        {"the spot at the end of a sweep of the mouse", "100"},
        {"the toolbar's slide out: its timer to its first step on screen", "100"},
        {"the toolbar's slide out: its first step to its last", "220"},
        {"the toolbar's slide in: the cursor on its strip to its first step on screen", "500 + 100"},
        {"the toolbar's slide in: its first step to its last", "220"},
        {"UI-thread messages of 50 ms or more while recording", "0"},
        {"the longest of them (0 when none)", "50"},
        {"the region frame (the area menu's 1280x720 clicked)", "100"},
        {"the hotkey reaches the program (region, no countdown)", ""},
        {"timer 1 (region, no countdown)", "1000 +- 100"},
        {"toolbar on screen (region, no countdown)", "at timer 1"},
        {"first frame in the file (region, no countdown)", "timer 1 + 200"},
        {"UI-thread messages of 50 ms or more while recording (region, no countdown)", "0"},
        {"the longest of them (0 when none) (region, no countdown)", "50"},
        {"a window's hide (ShowWindow SW_HIDE)", "20"},
    };
    printf("| from the action to | target, ms | runs | median, ms | min | max |\n|---|---|---|---|---|---|\n");
    for (const auto& row : rows) {
        auto it = samples.find(row.name);
        if (it == samples.end() || it->second.empty()) {
            printf("| %s | %s | 0 | - | - | - |\n", row.name, row.target);
            continue;
        }
        const std::vector<double>& v = it->second;
        printf("| %s | %s | %zu | %.0f | %.0f | %.0f |\n", row.name, row.target, v.size(), Median(v),
               *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring key = argv[i];
        if (key == L"--program")
            o.program = argv[i + 1];
        else if (key == L"--out")
            o.out = argv[i + 1];
        else if (key == L"--runs")
            o.runs = _wtoi(argv[i + 1]);
    }
    if (o.program.empty() || o.out.empty() || o.runs <= 0) {
        fprintf(stderr, "usage: vistrel_latency_bench --program <folder> --out <folder> [--runs N]\n");
        return 2;
    }
    CreateDirectoryW(o.out.c_str(), nullptr);
    SetEnvironmentVariableW(L"VISTREL_SLOW_MESSAGE_MS", std::to_wstring(kSlowMessageMs).c_str());
    Samples samples;
    TimeHides(samples, o.runs);
    Backdrop backdrop;
    PumpFor(500);
    for (bool countdown : {true, false}) {
        for (int run = 0; run < o.runs; ++run) {
            fprintf(stderr, "run %d %s\n", run + 1,
                    countdown ? "with the countdown, full screen" : "without the countdown, a region");
            if (!RunOnce(o, backdrop, countdown, run, samples)) fprintf(stderr, "  the run did not complete\n");
        }
    }
    Print(samples);
    return 0;
}
