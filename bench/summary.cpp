#include "bench/summary.h"

#include <algorithm>
#include <cstdio>

namespace lantavue::bench {

namespace {

struct Comparison {
  std::string subject;
  std::string reference; // empty: the limit is in seconds
  std::optional<double> limit;
};

// Filled by static initialisers in the benchmark files, so it must exist before the first one.
std::vector<Comparison>& comparisons() {
  static std::vector<Comparison> list;
  return list;
}

std::string milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
  return text;
}

} // namespace

bool compareWith(std::string subject, std::string reference, std::optional<double> limit) {
  comparisons().push_back({std::move(subject), std::move(reference), limit});
  return true;
}

bool limitTime(std::string subject, double seconds) {
  comparisons().push_back({std::move(subject), {}, seconds});
  return true;
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  // Each repetition on its own; of the aggregate lines only the median is kept, for runs that
  // report nothing else (--benchmark_report_aggregates_only).
  for (const Run& run : runs) {
    if (run.error_occurred || run.iterations == 0)
      continue;
    const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    if (run.run_type == Run::RT_Iteration)
      repetitions_[run.run_name.function_name].push_back(seconds);
    else if (run.aggregate_name == "median")
      medians_[run.run_name.function_name] = seconds;
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> SummaryReporter::secondsPerIteration(const std::string& name) const {
  const auto found = repetitions_.find(name);
  if (found == repetitions_.end()) {
    const auto median = medians_.find(name);
    return median == medians_.end() ? std::nullopt : std::optional<double>(median->second);
  }
  std::vector<double> times = found->second;
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

void SummaryReporter::printSummary(std::ostream& out) const {
  out << "\nSummary (real time per iteration, the median of the repetitions)\n";
  for (const Comparison& c : comparisons()) {
    const std::optional<double> subject = secondsPerIteration(c.subject);
    if (!subject)
      continue;
    char line[320];
    if (c.reference.empty()) {
      std::snprintf(line, sizeof line, "  %-36s %10s  limit %s  %s\n", c.subject.c_str(),
                    milliseconds(*subject).c_str(), milliseconds(*c.limit).c_str(),
                    *subject <= *c.limit ? "ok" : "OVER");
      out << line;
      continue;
    }
    const std::optional<double> reference = secondsPerIteration(c.reference);
    if (!reference)
      continue;
    const double ratio = *subject / *reference;
    std::snprintf(line, sizeof line, "  %-36s %10s  vs %-30s %10s  = %5.2f x", c.subject.c_str(),
                  milliseconds(*subject).c_str(), c.reference.c_str(),
                  milliseconds(*reference).c_str(), ratio);
    out << line;
    if (c.limit) {
      std::snprintf(line, sizeof line, "  limit %.2f x  %s", *c.limit,
                    ratio <= *c.limit ? "ok" : "OVER");
      out << line;
    }
    out << '\n';
  }
}

} // namespace lantavue::bench
