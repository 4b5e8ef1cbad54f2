#include "bench/summary.h"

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
  // Repetitions add up; their mean, median and spread lines would count twice.
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
      continue;
    Total& total = totals_[run.run_name.function_name];
    total.seconds += run.real_accumulated_time;
    total.iterations += static_cast<double>(run.iterations);
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> SummaryReporter::secondsPerIteration(const std::string& name) const {
  const auto found = totals_.find(name);
  if (found == totals_.end())
    return std::nullopt;
  return found->second.seconds / found->second.iterations;
}

void SummaryReporter::printSummary(std::ostream& out) const {
  out << "\nSummary (real time per iteration)\n";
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
