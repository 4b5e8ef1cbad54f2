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

struct CounterLimit {
  std::string subject;
  std::string counter;
  std::string limit;
};

// Filled by static initialisers in the benchmark files, so it must exist before the first one.
std::vector<Comparison>& comparisons() {
  static std::vector<Comparison> list;
  return list;
}

std::vector<CounterLimit>& counterLimits() {
  static std::vector<CounterLimit> list;
  return list;
}

// Three significant digits, so a time of a fraction of a millisecond still shows.
std::string milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 0.01 ? "%.3f ms" : "%.1f ms", seconds * 1000);
  return text;
}

// The benchmark's name as comparisons give it: with its argument, if it has one.
std::string nameOf(const benchmark::BenchmarkReporter::Run& run) {
  const std::string& args = run.run_name.args;
  return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
}

} // namespace

// The result lets a namespace-scope constant be initialised by the call, which registers the entry
// before main. The reference must not be empty, as printSummary takes an empty one for a limit in
// seconds.
bool compareWith(std::string subject, std::string reference, std::optional<double> limit) {
  comparisons().push_back({std::move(subject), std::move(reference), limit});
  return true;
}

bool limitTime(std::string subject, double seconds) {
  comparisons().push_back({std::move(subject), {}, seconds});
  return true;
}

bool limitCounter(std::string subject, std::string counter, std::string limit) {
  counterLimits().push_back({std::move(subject), std::move(counter), std::move(limit)});
  return true;
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  // Each repetition on its own; of the aggregate lines only the median is kept, for runs that
  // report nothing else (--benchmark_report_aggregates_only).
  for (const Run& run : runs) {
    if (run.error_occurred || run.iterations == 0)
      continue;
    const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    const std::string name = nameOf(run);
    if (run.run_type == Run::RT_Iteration)
      repetitions_[name].push_back(seconds);
    else if (run.aggregate_name == "median")
      medians_[name] = seconds;
    if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
      std::map<std::string, double>& largest = largest_[name];
      for (const auto& [name, counter] : run.counters) {
        const auto [kept, added] = largest.try_emplace(name, counter.value);
        if (!added)
          kept->second = std::max(kept->second, counter.value);
      }
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> SummaryReporter::secondsPerIteration(const std::string& name) const {
  const auto found = repetitions_.find(name);
  if (found == repetitions_.end()) {
    const auto median = medians_.find(name);
    return median == medians_.end() ? std::nullopt : std::optional<double>(median->second);
  }
  // Sorting needs a copy, as this method is const. ReportRuns creates a list only by adding to it,
  // so an even count is at least 2 and middle - 1 is valid. Times of 10, 20 and 30 give 20; with
  // 40 added they give 25.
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
    // The verdict uses the unrounded ratio: against a limit of 1.2, a ratio of 1.204 prints as
    // 1.20 x and still counts as OVER.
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
  for (const CounterLimit& c : counterLimits()) {
    const auto found = largest_.find(c.subject);
    // Both counters must have been recorded, so the at() calls below cannot throw.
    if (found == largest_.end() || !found->second.contains(c.counter) ||
        !found->second.contains(c.limit))
      continue;
    const double value = found->second.at(c.counter);
    const double limit = found->second.at(c.limit);
    char line[320];
    std::snprintf(line, sizeof line, "  %-36s %10.1f  %s %.1f  %s\n",
                  (c.subject + " " + c.counter).c_str(), value, c.limit.c_str(), limit,
                  value <= limit ? "ok" : "OVER");
    out << line;
  }
}

} // namespace lantavue::bench
