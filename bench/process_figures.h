// What the benchmarks measure of their own process: elapsed time, and resident memory
// with its peak, which can be started again for each step.
#ifndef PELORIN_BENCH_PROCESS_FIGURES_H
#define PELORIN_BENCH_PROCESS_FIGURES_H

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// This process's resident memory ("VmRSS") or its peak since the last reset
// ("VmHWM"), in MiB.
inline double memory_mib(const char *field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field) + 1, nullptr) / 1024.0;
  return 0;
}

// Lets VmHWM start again from the resident memory of now.
inline void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

#endif
