// What a reader needs to compare the benchmark's figures between two machines,
// printed above its tables.
#pragma once

#include <string>

struct MachineFacts {
    std::string cpu;  // the processor's name, its clock and whether it has AVX-512
    int cores = 0;
    std::string hugePages;   // the host's transparent huge page setting, as bench/run.sh read it
    double freshPageUs = 0;  // touching a page of newly committed memory, median
    std::string depsKey;     // the dependency build the programs link
};

// hugePages and depsKey come from the host, which the program cannot see.
MachineFacts GatherMachineFacts(const std::string& hugePages, const std::string& depsKey);
void PrintMachineFacts(const MachineFacts& facts);

// Commits 8 MiB, touches each of its pages once and frees it, 40 times: the median
// time per 4 KiB page, in microseconds.
double FreshPageMicroseconds();
