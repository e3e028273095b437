#pragma once
// Wall-clock timing for the benchmarks that print their own tables: the
// best of a few runs, since a run can only be slowed down, never sped up.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <string_view>

namespace zunt::bench {

// Seconds of the fastest of `runs` calls of work; prepare runs untimed
// before each call.
inline double BestSeconds(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

// A setup step that fails leaves nothing to measure.
[[noreturn]] inline void Die(const char* what) {
  std::fprintf(stderr, "bench: %s\n", what);
  std::exit(1);
}

// The number of runs per measurement: --runs N, else the default.
inline int RunsFromArgs(int argc, char** argv, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--runs") return std::max(1, std::atoi(argv[i + 1]));
  return fallback;
}

}  // namespace zunt::bench
