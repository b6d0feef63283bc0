#pragma once
// A benchmark main that prints, after the runs, the ratio of pairs of
// benchmarks measured in the same run against their allowed limits.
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

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  int over = 0;
  for (const Ratio& r : ratios) {
    auto a = reporter.seconds.find(r.ours), b = reporter.seconds.find(r.baseline);
    if (a == reporter.seconds.end() || b == reporter.seconds.end()) continue;
    double ratio = a->second / b->second;
    bool ok = ratio <= r.limit;
    over += ok ? 0 : 1;
    std::printf("ratio %s / %s = %.2f (limit %.2f) %s\n", r.ours.c_str(), r.baseline.c_str(), ratio, r.limit,
                ok ? "ok" : "OVER");
  }
  benchmark::Shutdown();
  return over == 0 ? 0 : 1;
}

}  // namespace bench
