#pragma once
// A benchmark main that prints, after the runs, the ratio of pairs of
// benchmarks measured in the same run against their allowed limits, and
// the time of single benchmarks against budgets of their own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
  std::string ours, baseline;
  double limit;
};

// At most `limitSeconds` per iteration; with `frameSeconds`, also printed
// as a share of a frame of that length; with a `baseline` benchmark, also
// what it takes beyond that one.
struct Budget {
  std::string name;
  double limitSeconds;
  double frameSeconds = 0;
  std::string baseline;
};

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // Seconds per iteration (real or manual time), the mean over repetitions,
  // by the benchmark's full name and by its function's name.
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      for (const std::string& name : {r.benchmark_name(), r.run_name.function_name}) {
        Mean& m = sums_[name];
        m.sum += r.real_accumulated_time / static_cast<double>(r.iterations);
        m.n += 1;
        seconds[name] = m.sum / m.n;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  struct Mean {
    double sum = 0;
    int n = 0;
  };
  std::map<std::string, Mean> sums_;
};

inline bool PrintRatio(const CollectingReporter& reporter, const Ratio& r) {
  auto a = reporter.seconds.find(r.ours), b = reporter.seconds.find(r.baseline);
  if (a == reporter.seconds.end() || b == reporter.seconds.end()) return true;
  const double ratio = a->second / b->second;
  const bool ok = ratio <= r.limit;
  std::printf("ratio %s / %s = %.2f (limit %.2f) %s\n", r.ours.c_str(), r.baseline.c_str(), ratio, r.limit,
              ok ? "ok" : "OVER");
  return ok;
}

inline bool PrintBudget(const CollectingReporter& reporter, const Budget& b) {
  auto a = reporter.seconds.find(b.name);
  if (a == reporter.seconds.end()) return true;
  const bool ok = a->second <= b.limitSeconds;
  std::printf("time %s = %.3f ms (limit %.3f ms)", b.name.c_str(), a->second * 1e3, b.limitSeconds * 1e3);
  if (b.frameSeconds > 0)
    std::printf(", %.1f%% of a %.1f ms frame (limit %.1f%%)", 100 * a->second / b.frameSeconds, b.frameSeconds * 1e3,
                100 * b.limitSeconds / b.frameSeconds);
  if (auto base = reporter.seconds.find(b.baseline); !b.baseline.empty() && base != reporter.seconds.end())
    std::printf(", %.3f ms beyond %s (%.3f ms)", (a->second - base->second) * 1e3, b.baseline.c_str(),
                base->second * 1e3);
  std::printf(" %s\n", ok ? "ok" : "OVER");
  return ok;
}

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios,
                         const std::vector<Budget>& budgets = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  int over = 0;
  for (const Ratio& r : ratios) over += PrintRatio(reporter, r) ? 0 : 1;
  for (const Budget& b : budgets) over += PrintBudget(reporter, b) ? 0 : 1;
  benchmark::Shutdown();
  return over == 0 ? 0 : 1;
}

}  // namespace bench
