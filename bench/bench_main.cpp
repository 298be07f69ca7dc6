// Records N seconds of the screen and system sound at 1280x720 and 1920x1080, in R
// rounds per size. Each round: the recorder and FFmpeg both at the same time on the
// same scene (the headline: the recorder's CPU time over FFmpeg's, next to the frames
// each wrote, their peak memory and how late the sound lies), the floor (the least
// CPU time the same recording takes: the screen device's grab, the conversion and
// x264, each accounted alone on the same pictures, and at the first size the sound
// path alone), then each tool alone. Printed: the machine's facts, the floor with
// each tool's CPU time over it, the headline, and each tool alone (medians).
//
//   vistrel_bench --ffmpeg <ffmpeg.exe> [--seconds N] [--repeat R] [--out <folder>]
//                 [--huge-pages <setting>] [--deps-key <key>]
//   vistrel_bench --check <recording>   (the flash and tone starts found in a file)
// Needs the capture devices registered and a desktop of at least 1920x1080 for the
// larger size (bench/run.sh sets that up).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/alone_runs.h"
#include "bench/bench_cases.h"
#include "bench/machine_facts.h"
#include "bench/picture_floor.h"
#include "bench/recording_check.h"
#include "bench/side_by_side.h"
#include "common/text_convert.h"

namespace {

constexpr int kFramesPerSecond = 25;

struct Options {
    std::wstring ffmpeg;
    double seconds = 10;
    int repeat = 5;  // rounds per size: both at once, the floor, each alone
    std::wstring folder;
    std::string hugePages, depsKey;  // facts of the host, from bench/run.sh
};

bool ParseOptions(int argc, wchar_t** argv, Options* o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring key = argv[i];
        if (key == L"--ffmpeg")
            o->ffmpeg = argv[i + 1];
        else if (key == L"--seconds")
            o->seconds = _wtof(argv[i + 1]);
        else if (key == L"--repeat")
            o->repeat = _wtoi(argv[i + 1]);
        else if (key == L"--out")
            o->folder = argv[i + 1];
        else if (key == L"--huge-pages")
            o->hugePages = WideToUtf8(argv[i + 1]);
        else if (key == L"--deps-key")
            o->depsKey = WideToUtf8(argv[i + 1]);
        else
            return false;
    }
    if (o->folder.empty()) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        o->folder = std::wstring(temp) + L"vistrel-bench";
    }
    while (!o->folder.empty() && (o->folder.back() == L'\\' || o->folder.back() == L'/')) o->folder.pop_back();
    CreateDirectoryW(o->folder.c_str(), nullptr);
    return !o->ffmpeg.empty() && o->seconds > 0 && o->repeat > 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 6 && std::wstring(argv[1]) == L"--record")
        return RunRecorderChild(_wtoi(argv[2]), _wtoi(argv[3]), _wtof(argv[4]), argv[5]);
    if (argc == 5 && std::wstring(argv[1]) == L"--floor")
        return RunPictureFloorChild(_wtoi(argv[2]), _wtoi(argv[3]), _wtof(argv[4]));
    if (argc == 3 && std::wstring(argv[1]) == L"--check") {
        PrintOnsets(argv[2]);
        return 0;
    }
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr,
                "usage: vistrel_bench --ffmpeg <ffmpeg.exe> [--seconds N] [--repeat R] [--out <folder>]"
                " [--huge-pages <setting>] [--deps-key <key>]\n");
        return 1;
    }
    PrintMachineFacts(GatherMachineFacts(options.hugePages, options.depsKey));
    const RECT desktop = DesktopRect();
    std::vector<PairedSize> paired;
    std::vector<AloneSize> alone;
    std::vector<CaseResult> sounds;
    for (const auto& size : {std::pair<int, int>{1280, 720}, std::pair<int, int>{1920, 1080}}) {
        if (size.first > desktop.right - desktop.left || size.second > desktop.bottom - desktop.top) {
            fprintf(stderr, "skipped %dx%d: the desktop is smaller\n", size.first, size.second);
            continue;
        }
        paired.push_back({size.first, size.second, {}});
        alone.push_back({size.first, size.second, {}, {}, {}});
        // Round by round, so that what else the machine does weighs on every kind of run alike.
        for (int round = 1; round <= options.repeat; ++round) {
            const PairedRun& run = paired.back().runs.emplace_back(
                RecordPairOnce(options.ffmpeg, size.first, size.second, options.seconds, options.folder));
            fprintf(stderr, "both at once %dx%d, run %d: %s\n", size.first, size.second, round,
                    run.Ok() ? "done" : (!run.ours.ok ? run.ours.error : run.theirs.error).c_str());
            RunAloneRound(options.ffmpeg, options.seconds, options.folder, &alone.back());
            if (alone.size() == 1) sounds.push_back(RunSoundAlone(options.ffmpeg, options.seconds));
        }
    }
    PrintFloorTable(alone, sounds, options.seconds);
    PrintHeadline(paired, options.seconds, kFramesPerSecond);
    PrintAloneTable(alone, options.seconds, kFramesPerSecond);
    return 0;
}
