// Each tool recording alone, the floor and the sound path alone, repeated per size,
// and their tables: the floor's parts with each tool's CPU time over their sum, and
// each tool's frames, CPU time, memory and sound offset (medians of the runs).
#pragma once

#include <string>
#include <vector>

#include "bench/bench_cases.h"
#include "bench/picture_floor.h"
#include "bench/recording_check.h"

struct AloneRun {
    CaseResult run;
    RecordingCheck check;
    bool Ok() const { return run.ok && check.opened; }
};

struct AloneSize {
    int width, height;
    std::vector<AloneRun> vistrel, ffmpeg;
    std::vector<PictureFloor> floors;
};

// One round at this size: the floor, then each tool alone, each on the sync scene.
void RunAloneRound(const std::wstring& ffmpeg, double seconds, const std::wstring& folder, AloneSize* size);
// The sound path alone on the sync scene (its tone bursts).
CaseResult RunSoundAlone(const std::wstring& ffmpeg, double seconds);

// The floor per size: its parts' and their sum's medians, the sound's from `sounds`,
// and each tool's median CPU time alone over the floor.
void PrintFloorTable(const std::vector<AloneSize>& sizes, const std::vector<CaseResult>& sounds, double seconds);
void PrintAloneTable(const std::vector<AloneSize>& sizes, double seconds, int framesPerSecond);
