/*
 * Defines the shared recording state; adding or removing a source bit first checks it, so a
 * repeated add or remove leaves g_recordSources unchanged.
 */
#include "common/record_globals.h"

std::atomic<int32_t> g_recordeState{_StopState};
std::atomic<int32_t> g_userSelMode{kSelModeNone};
std::atomic<int32_t> g_recordSources{0};
RECT g_rcSnapwick = {0, 0, 0, 0};

bool IsRecordSourceOn(int32_t bits) { return (g_recordSources.load() & bits) != 0; }

void AddRecordSource(int32_t bit) {
    if (!IsRecordSourceOn(bit)) g_recordSources += bit;
}

void RemoveRecordSource(int32_t bit) {
    if (IsRecordSourceOn(bit)) g_recordSources -= bit;
}
