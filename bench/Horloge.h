// The clock the benchmarks time what a user waits for with: the system's monotonic clock, in seconds.
#pragma once

#include <ctime>

inline double TempsMonotone() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
