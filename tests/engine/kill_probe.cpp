// A process that records through the real capture devices until it is killed:
//   kill_probe.exe <output folder> <MP4|FLV|MP3>
// MP4 and FLV record the screen and the test tone, MP3 the tone alone. Once the
// recording state is set it writes "recording.txt" into the folder and waits to
// be ended from outside (it never stops by itself). Meanwhile it appends to
// "handed.txt" in the folder, every 20 ms, a line "<GetTickCount64> <pictures>":
// how many pictures the screen source had handed to the writer by then (MP4 and
// FLV). And since Windows has a file's data on the disk only once FlushFileBuffers
// has returned (Wine's writes reach the host at once, so a killed process keeps
// more than a machine that goes down would), it notes in "synced.txt", a line
// "<GetTickCount64 at its end> <bytes> <GetTickCount64 at its start>" each, every
// flush of the recording from then on: how many bytes of the file were written
// before it. Exit code 2: it could not start.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/monitor_list.h"
#include "common/record_globals.h"
#include "common/setting_data.h"
#include "common/text_convert.h"
#include "engine/vistreler.h"
#include "tests/fixtures/fixture_devices.h"
#include "tests/support/armed_setup.h"

namespace {

using FlushFunction = BOOL(WINAPI*)(HANDLE);
FlushFunction g_flush = nullptr;
std::atomic<HANDLE> g_synced{INVALID_HANDLE_VALUE};  // set once recording

// Plain writes: what is written is there for the test when the process is killed.
void AppendLine(HANDLE file, unsigned long long tick, long long value, unsigned long long started = 0) {
    char line[80];
    const int size = started ? snprintf(line, sizeof line, "%llu %lld %llu\n", tick, value, started)
                             : snprintf(line, sizeof line, "%llu %lld\n", tick, value);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
}

BOOL WINAPI NotedFlush(HANDLE file) {
    const ULONGLONG started = GetTickCount64();
    LARGE_INTEGER size = {};  // written before the flush: on the disk once it returns
    GetFileSizeEx(file, &size);
    const BOOL flushed = g_flush(file);
    if (flushed) AppendLine(g_synced, GetTickCount64(), size.QuadPart, started);
    return flushed;
}

// This program's import of FlushFileBuffers from kernel32 goes to NotedFlush.
bool NoteFlushes() {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name; ++dll) {
        if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "kernel32.dll") != 0) continue;
        auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; name->u1.AddressOfData; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(byName->Name), "FlushFileBuffers") != 0) continue;
            DWORD was = 0;
            if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &was)) return false;
            g_flush = reinterpret_cast<FlushFunction>(slot->u1.Function);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(&NotedFlush);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, was, &was);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !NoteFlushes()) return 2;
    const std::wstring folder = Utf8ToWide(argv[1]);
    const std::string format = argv[2];
    const bool soundOnly = format == "MP3";
    SettingRecord record = CSettingData::GetInstance()->GetSettings();
    record.path = folder;
    record.VFormat = soundOnly ? L"MP4" : Utf8ToWide(format);
    record.Division = false;
    CSettingData::GetInstance()->Save(record);

    std::vector<MonitorInfo> monitors;
    RECT desktop = {};
    if (!EnumMonitorList(monitors, desktop)) return 2;
    g_userSelMode = soundOnly ? kSelModeSoundOnly : kSelModeFullScreen;
    g_recordSources = (soundOnly ? 0 : kSourceScreen) | kSourceMicrophone;
    g_rcSnapwick = desktop;
    CVistreler recorder;
    recorder.SetFrameRate(25);
    recorder.SetRecordRect(desktop.left, desktop.top, desktop.right, desktop.bottom);
    const SourceSet sources = soundOnly ? SourceSet{kSourceMicrophone} : SourceSet{kSourceScreen, kSourceMicrophone};
    if (!recorder.init(ArmedSetup(g_userSelMode, desktop, sources, "screen-capture-recorder", "virtual-audio-capturer",
                                  fixture_devices::kToneDeviceName)))
        return 2;
    recorder.Start();
    Sleep(1000);  // what queued up while the sources opened is dropped
    g_recordeState = _RecordingState;
    recorder.SetRecordState(_RecordingState);
    HANDLE signal = CreateFileW((folder + L"\\recording.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (signal != INVALID_HANDLE_VALUE) CloseHandle(signal);
    auto log = [&](const wchar_t* name) {
        return CreateFileW((folder + L"\\" + name).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    g_synced = log(L"synced.txt");
    const HANDLE handed = log(L"handed.txt");
    for (;;) {
        const int64_t pictures = recorder.ScreenThread()->PacketsHandedOn();  // handed on by the time below
        AppendLine(handed, GetTickCount64(), pictures);
        Sleep(20);
    }
}
