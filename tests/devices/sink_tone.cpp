#include "tests/devices/sink_tone.h"

#include "tests/support/test_support.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace device_testing {

namespace {

const int kRate = 44100;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> ToneWav(double frequency, int peak, double seconds) {
    const uint32_t frames = uint32_t(seconds * kRate), data_bytes = frames * 4;
    std::vector<uint8_t> wav;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    PutLe(wav, 36 + data_bytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, 2, 2);
    PutLe(wav, kRate, 4);
    PutLe(wav, kRate * 4, 4);
    PutLe(wav, 4, 2);
    PutLe(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutLe(wav, data_bytes, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        long v = std::lround(peak * std::sin(2 * 3.14159265358979323846 * frequency * i / kRate));
        PutLe(wav, uint32_t(v) & 0xFFFF, 2);
        PutLe(wav, uint32_t(v) & 0xFFFF, 2);
    }
    return wav;
}

// The Linux path of a Windows path, through Wine's kernel32; empty outside Wine.
std::string UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    auto to_unix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!to_unix) return std::string();
    char* unix_path = to_unix(path.c_str());
    if (!unix_path) return std::string();
    std::string result = unix_path;
    HeapFree(GetProcessHeap(), 0, unix_path);
    return result;
}

std::wstring HereFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    return std::wstring(folder) + L"\\" + name;
}

// Starts `line` in the host's shell; Wine gives no process to wait for.
bool StartHostShell(const std::string& line) {
    std::wstring command =
        testing_support::HostProgram(L"sh") + L" -c \"" + std::wstring(line.begin(), line.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The first line a host program writes into `path`, once it has; empty when
// none comes within a bound (not a measure: the shell takes milliseconds).
std::string WaitForLine(const std::wstring& path) {
    for (int i = 0; i < 600; ++i) {
        std::string text = testing_support::ReadFileBytes(path);
        const size_t end = text.find('\n');
        if (end != std::string::npos) return text.substr(0, end);
        Sleep(50);
    }
    return std::string();
}

}  // namespace

SinkTone::SinkTone(double frequency, int peak, double seconds) {
    wav_path_ = HereFile(L"sink_tone.wav");
    pid_path_ = HereFile(L"sink_tone_pid.txt");
    DeleteFileW(pid_path_.c_str());
    std::vector<uint8_t> wav = ToneWav(frequency, peak, seconds);
    FILE* file = _wfopen(wav_path_.c_str(), L"wb");
    if (!file) return;
    bool written = fwrite(wav.data(), 1, wav.size(), file) == wav.size();
    if (fclose(file) != 0 || !written) return;
    const std::string wav_unix = UnixPath(wav_path_), pid_unix = UnixPath(pid_path_);
    if (wav_unix.empty() || pid_unix.empty()) return;
    // The shell's own pid is paplay's once it execs it.
    if (!StartHostShell("echo $$ > '" + pid_unix + "'; exec paplay --device=nullout '" + wav_unix + "'")) return;
    pid_ = WaitForLine(pid_path_);
    ends_at_ = GetTickCount64() + ULONGLONG(seconds * 1000) + 500;
    playing_ = !pid_.empty();
}

// Wine starts a Linux program without a process to wait for or an output to
// read: the shell leaves the script's exit code in a file, which is waited for.
bool RunHostShell(const std::string& script) {
    const std::wstring done = HereFile(L"host_shell_done.txt");
    DeleteFileW(done.c_str());
    const std::string done_unix = UnixPath(done);
    if (done_unix.empty() || !StartHostShell("(" + script + "); echo $? > '" + done_unix + "'")) return false;
    const std::string code = WaitForLine(done);
    DeleteFileW(done.c_str());
    return code == "0";
}

bool SwitchToNewSink(const std::string& name) {
    return RunHostShell("pactl load-module module-null-sink sink_name=" + name +
                        " sink_properties=device.description=" + name + " && pactl set-default-sink " + name +
                        " && for i in $(pactl list short sink-inputs | cut -f1); do pactl move-sink-input $i " + name +
                        " || exit 1; done");
}

SinkTone::~SinkTone() {
    // Stopped by its pid, and gone before the sink is handed on.
    if (!pid_.empty() &&
        !RunHostShell("kill " + pid_ + " 2>/dev/null; while kill -0 " + pid_ + " 2>/dev/null; do sleep 0.05; done")) {
        ULONGLONG now = GetTickCount64();
        if (now < ends_at_) Sleep(DWORD(ends_at_ - now));
    }
    DeleteFileW(wav_path_.c_str());
    DeleteFileW(pid_path_.c_str());
}

}  // namespace device_testing
