#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lantavue::bench {

// Lines of the summary printed after the run, registered at start-up like BENCHMARK():
//   const bool kCompared = compareWith("BM_A", "BM_B", 1.2);
// Names are benchmark names with their argument, if any (BM_A/200), without the /real_time,
// /iterations: and similar suffixes.
// Times are real time per iteration; with --benchmark_repetitions, the median of the
// repetitions, so one slow repetition (the first, or a burst of load) does not decide a ratio.

// The subject's time against the reference's; with a limit, the ratio it should stay within.
bool compareWith(std::string subject, std::string reference, std::optional<double> limit = {});
// The subject's time against the seconds it should stay within.
bool limitTime(std::string subject, double seconds);
// A counter of the subject against another of its counters, the limit; the largest over the
// repetitions, for a counter such as a peak that no repetition may pass.
bool limitCounter(std::string subject, std::string counter, std::string limit);

// The console table as usual, while keeping each benchmark's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override;
  // One line for each registered comparison whose benchmarks ran.
  void printSummary(std::ostream& out) const;

private:
  std::optional<double> secondsPerIteration(const std::string& name) const;

  std::map<std::string, std::vector<double>> repetitions_; // seconds per iteration, each
  std::map<std::string, double> medians_;                  // when only aggregates are reported
  std::map<std::string, std::map<std::string, double>> largest_; // counters, by benchmark
};

} // namespace lantavue::bench
