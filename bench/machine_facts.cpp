/*
 * Describes the machine for the benchmark's tables: the processor's name, clock and AVX-512
 * support, the active core count and a timed cost of fresh memory pages, along with two strings
 * the host passes in. PrintMachineFacts writes them to stdout.
 */
#include "bench/machine_facts.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/text_convert.h"

namespace {

// 8 MiB in 4 KiB pages gives 2048 touches a round.
constexpr size_t kBlockBytes = 8 << 20;
constexpr size_t kPageBytes = 4096;
constexpr int kRounds = 40;

std::string ProcessorName() {
    const wchar_t key[] = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
    wchar_t name[128] = L"";
    DWORD size = sizeof name, mhz = 0, mhzSize = sizeof mhz;
    RegGetValueW(HKEY_LOCAL_MACHINE, key, L"ProcessorNameString", RRF_RT_REG_SZ, nullptr, name, &size);
    RegGetValueW(HKEY_LOCAL_MACHINE, key, L"~MHz", RRF_RT_REG_DWORD, nullptr, &mhz, &mhzSize);
    std::string text = WideToUtf8(name);
    // A name of only spaces becomes empty here and is then reported as unknown.
    text.erase(0, text.find_first_not_of(' '));
    if (text.empty()) text = "unknown processor";
    char clock[32] = "";
    // Example: 3600 MHz prints ", 3.6 GHz"; a missing or zero value prints no clock.
    if (mhz) snprintf(clock, sizeof clock, ", %.1f GHz", mhz / 1000.0);
    // The AVX-512 check asks the processor that is running the program.
    return text + clock + (__builtin_cpu_supports("avx512f") ? ", AVX-512" : ", no AVX-512");
}

double Seconds() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

}  // namespace

// Each round times the commit, a write to every page and the free, then divides by 2048. Example:
// a 4 ms round gives about 1.95 us a page. The write is volatile, so it is not dropped. Returns 0
// if any allocation fails.
double FreshPageMicroseconds() {
    std::vector<double> perPage;
    for (int round = 0; round < kRounds; ++round) {
        const double start = Seconds();
        auto* block =
            static_cast<volatile char*>(VirtualAlloc(nullptr, kBlockBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!block) return 0;
        for (size_t at = 0; at < kBlockBytes; at += kPageBytes) block[at] = 1;
        VirtualFree(const_cast<char*>(block), 0, MEM_RELEASE);
        perPage.push_back((Seconds() - start) * 1e6 / (kBlockBytes / kPageBytes));
    }
    std::sort(perPage.begin(), perPage.end());
    // With 40 rounds this picks index 20, the upper of the two middle values.
    return perPage[perPage.size() / 2];
}

MachineFacts GatherMachineFacts(const std::string& hugePages, const std::string& depsKey) {
    MachineFacts facts;
    facts.cpu = ProcessorName();
    facts.cores = int(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
    // Empty host strings print as "not given".
    facts.hugePages = hugePages.empty() ? "not given" : hugePages;
    facts.freshPageUs = FreshPageMicroseconds();
    facts.depsKey = depsKey.empty() ? "not given" : depsKey;
    return facts;
}

void PrintMachineFacts(const MachineFacts& facts) {
    printf("Machine: %s; %d cores; transparent huge pages: %s\n", facts.cpu.c_str(), facts.cores,
           facts.hugePages.c_str());
    printf("A fresh 4 KiB page costs %.2f us here (commit, touch and free 8 MiB, median of %d)\n", facts.freshPageUs,
           kRounds);
    printf("Dependencies: %s\n", facts.depsKey.c_str());
    fflush(stdout);
}
