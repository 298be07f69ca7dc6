/*
 * Runs and tabulates the benchmark's solo measurements. RunAloneRound appends one picture floor,
 * one recorder run and one FFmpeg run to an AloneSize, each recording made while a SyncScene
 * plays. RunSoundAlone measures FFmpeg's sound path the same way. The two print functions reduce
 * those vectors to medians of the runs that succeeded. CPU seconds are divided by the recorded
 * seconds, so each CPU figure reads as CPU seconds per recorded second.
 */
#include "bench/alone_runs.h"

#include <cstdio>
#include <functional>

#include "bench/spread.h"
#include "bench/sync_scene.h"
#include "common/text_convert.h"

namespace {

// What one tool's runs at one size give, as "median (min-max)".
std::string Pick(const std::vector<AloneRun>& runs, const std::function<double(const AloneRun&)>& pick,
                 const char* format) {
    // A run counts only when it succeeded and its file opened for checking, so each cell
    // summarizes usable runs only.
    std::vector<double> values;
    for (const AloneRun& r : runs)
        if (r.Ok()) values.push_back(pick(r));
    return SpreadText(values, format);
}

double MedianCpu(const std::vector<AloneRun>& runs, double seconds) {
    std::vector<double> values;
    // Example: 30 CPU seconds over a 60 s recording gives 0.5.
    for (const AloneRun& r : runs)
        if (r.Ok()) values.push_back(r.run.cpuSeconds / seconds);
    return SpreadOf(values).median;
}

AloneRun RecordAlone(const char* tool, const std::wstring& ffmpeg, int width, int height, double seconds,
                     const std::wstring& folder) {
    const RECT desktop = DesktopRect();
    // The scene runs longer than the recording: device opening and countdown come first.
    SyncScene scene(desktop.right - desktop.left, desktop.bottom - desktop.top, seconds + 8);
    AloneRun alone;
    // Without a playing scene there is no tone to measure the A/V offset from, so the run fails
    // before either tool starts.
    if (!scene.IsPlaying()) {
        alone.run.error = "no sound device to play the tone";
        return alone;
    }
    alone.run = std::string(tool) == "Vistrel" ? RecordWithVistrel(width, height, seconds, folder)
                                               : RecordWithFfmpeg(ffmpeg, width, height, seconds, folder);
    // The file is checked only after a successful recording. Otherwise check keeps its defaults,
    // and Ok() is already false through run.ok.
    if (alone.run.ok) alone.check = CheckRecording(alone.run.file);
    fprintf(stderr, "%s alone %dx%d: %s %s\n", tool, width, height, alone.run.ok ? "done" : alone.run.error.c_str(),
            WideToUtf8(alone.run.file).c_str());
    return alone;
}

}  // namespace

void RunAloneRound(const std::wstring& ffmpeg, double seconds, const std::wstring& folder, AloneSize* size) {
    // In each round the floor runs first, then the recorder, then FFmpeg. Each vector grows by one
    // entry per round, failed entries included.
    size->floors.push_back(MeasurePictureFloor(size->width, size->height, seconds));
    fprintf(stderr, "floor %dx%d: %s\n", size->width, size->height,
            size->floors.back().ok ? "done" : size->floors.back().error.c_str());
    size->vistrel.push_back(RecordAlone("Vistrel", ffmpeg, size->width, size->height, seconds, folder));
    size->ffmpeg.push_back(RecordAlone("FFmpeg", ffmpeg, size->width, size->height, seconds, folder));
}

CaseResult RunSoundAlone(const std::wstring& ffmpeg, double seconds) {
    const RECT desktop = DesktopRect();
    // The scene object lives until the function returns, so it keeps playing for the whole sound
    // recording.
    SyncScene scene(desktop.right - desktop.left, desktop.bottom - desktop.top, seconds + 8);
    CaseResult sound = RecordSoundWithFfmpeg(ffmpeg, seconds);
    fprintf(stderr, "sound alone: %s\n", sound.ok ? "done" : sound.error.c_str());
    return sound;
}

void PrintFloorTable(const std::vector<AloneSize>& sizes, const std::vector<CaseResult>& sounds, double seconds) {
    std::vector<double> soundShares;
    for (const CaseResult& s : sounds)
        if (s.ok) soundShares.push_back(s.cpuSeconds / seconds);
    const double sound = SpreadOf(soundShares).median;
    // The run count shown is the number of floor entries for the first size, failed ones included.
    printf("\nThe floor: each part alone on the same pictures, CPU s per recorded s, medians of %zu runs (%.0f s):\n\n",
           sizes.empty() ? size_t(0) : sizes.front().floors.size(), seconds);
    printf(
        "| size | screen grab | conversion | x264 | sound | floor | Vistrel alone | Vistrel / floor | FFmpeg alone | "
        "FFmpeg / floor |\n");
    printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const AloneSize& s : sizes) {
        std::vector<double> grab, conversion, x264, sum;
        for (const PictureFloor& f : s.floors) {
            if (!f.ok) continue;
            grab.push_back(f.grab / seconds);
            conversion.push_back(f.conversion / seconds);
            x264.push_back(f.x264 / seconds);
            // Each floor run's parts are summed and the median sound share is added; the floor is
            // the median of these sums, which need not equal the sum of the column medians.
            // Example: grab 5 s, conversion 2 s and x264 23 s over 60 s, with sound 0.05, give
            // 0.50 + 0.05 = 0.55.
            sum.push_back((f.grab + f.conversion + f.x264) / seconds + sound);
        }
        // With no usable floor run or no usable sound run there is no floor, so the row reads
        // failed.
        if (sum.empty() || soundShares.empty()) {
            printf("| %dx%d | failed | | | | | | | | |\n", s.width, s.height);
            continue;
        }
        // Each tool's median CPU share is divided by the floor. Example: 0.66 / 0.55 = 1.2,
        // meaning 20% more CPU than the parts alone.
        const double floor = SpreadOf(sum).median, ours = MedianCpu(s.vistrel, seconds),
                     theirs = MedianCpu(s.ffmpeg, seconds);
        printf("| %dx%d | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n", s.width, s.height,
               SpreadOf(grab).median, SpreadOf(conversion).median, SpreadOf(x264).median, sound, floor, ours,
               ours / floor, theirs, theirs / floor);
    }
    printf(
        "\nGrab: the screen device's copy of the whole desktop at 25 pictures a second; conversion: the recorded\n"
        "crop into YUV 4:2:0; x264: the writer's settings (and x264's own threads); sound: FFmpeg reading the\n"
        "system sound device and encoding AAC, writing no file. Each tool alone: the median of its runs alone.\n");
    fflush(stdout);
}

void PrintAloneTable(const std::vector<AloneSize>& sizes, double seconds, int framesPerSecond) {
    // Example: 60 s at 25 pictures a second expects 1500 pictures.
    const double expected = seconds * framesPerSecond;
    printf("\nEach alone, %.0f s of screen + system sound, %.0f pictures expected (medians, min-max):\n\n", seconds,
           expected);
    printf("| tool | size | runs | frames written | CPU s per recorded s | peak memory, MB | A/V offset, ms |\n");
    printf("|---|---|---|---|---|---|---|\n");
    // Both tools go through the same row code; the pointer comparison below picks the row's name.
    for (const AloneSize& s : sizes)
        for (const auto* runs : {&s.vistrel, &s.ffmpeg}) {
            int ok = 0;
            // ok counts the usable runs and is shown against all runs made, e.g. "4 of 5".
            for (const AloneRun& r : *runs) ok += r.Ok();
            printf("| %s | %dx%d | %d of %zu | %s | %s | %s | %s |\n", runs == &s.vistrel ? "Vistrel" : "FFmpeg",
                   s.width, s.height, ok, runs->size(),
                   Pick(
                       *runs, [](const AloneRun& r) { return double(r.check.pictures); }, "%.0f")
                       .c_str(),
                   Pick(
                       *runs, [&](const AloneRun& r) { return r.run.cpuSeconds / seconds; }, "%.2f")
                       .c_str(),
                   Pick(
                       *runs, [](const AloneRun& r) { return r.run.peakMegabytes; }, "%.0f")
                       .c_str(),
                   Pick(
                       *runs, [](const AloneRun& r) { return r.check.meanOffsetMs; }, "%+.0f")
                       .c_str());
        }
    printf(
        "\nA/V offset: a tone's start in the file minus the start of the flash shown with it\n"
        "(positive: the sound comes late); pictures are 40 ms apart.\n");
    fflush(stdout);
}
