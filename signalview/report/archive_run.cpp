#include "signalview/report/archive_run.h"

#include <algorithm>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "signalview/analysis/recording_facts.h"
#include "common/standard_streams.h"
#include "signalview/report/report_text.h"
#include "signalview/repair/stretch_experiment.h"
#include "signalview/source/host.h"

bool DiagnoseRecording(RecordingSource& source, RecordingAnalysis* analysis,
                       Diagnostics* diagnostics, std::string* message, SampleGatherers gatherers) {
  *analysis = AnalyseRecording(
      source.samples(), {}, [&source](std::int64_t wanted) { return source.Available(wanted); },
      gatherers);
  if (!source.Finish(message)) return false;
  // The causes' corrections are tried on the samples the pass read.
  const StretchExperiment experiment(source.samples());
  *diagnostics = Diagnose(*analysis, GatherFacts(source, *analysis), &experiment);
  return true;
}

RecordingReport ReportRecording(const std::string& recording, bool raw, bool json,
                                SampleGatherers gatherers) {
  RecordingReport report;
  RecordingSource source;
  RecordingAnalysis analysis;
  Diagnostics diagnostics;
  if (!source.Open(recording, raw, {}, &report.message) ||
      !DiagnoseRecording(source, &analysis, &diagnostics, &report.message, gatherers)) {
    return report;
  }
  report.read = true;
  report.text =
      json ? JsonText(diagnostics, analysis.frames) : SummaryText(diagnostics, analysis.frames);
  return report;
}

void ReportRecordings(const std::vector<std::string>& recordings, bool raw, bool json,
                      unsigned threads,
                      const std::function<void(std::size_t, const RecordingReport&)>& out,
                      const std::function<void(std::size_t)>& done) {
  std::vector<std::optional<RecordingReport>> reports(recordings.size());
  std::mutex lock;
  std::condition_variable finished;
  std::size_t next = 0;  // the next recording to take
  const std::size_t count = std::min<std::size_t>(std::max(threads, 1u), recordings.size());
  const SampleGatherers gatherers =
      count > 1 ? SampleGatherers::kOnThePassThread : SampleGatherers::kAlongside;
  const auto work = [&] {
    for (;;) {
      std::size_t index;
      {
        const std::lock_guard<std::mutex> guard(lock);
        if (next == recordings.size()) return;
        index = next++;
      }
      RecordingReport report = ReportRecording(recordings[index], raw, json, gatherers);
      {
        const std::lock_guard<std::mutex> guard(lock);
        reports[index] = std::move(report);
      }
      finished.notify_one();
    }
  };
  std::vector<std::thread> workers;
  for (std::size_t k = 0; k < count; ++k) workers.emplace_back(work);
  std::size_t doneCount = 0;
  for (std::size_t index = 0; index < recordings.size(); ++index) {
    RecordingReport report;
    {
      std::unique_lock<std::mutex> guard(lock);
      finished.wait(guard, [&] {
        doneCount = static_cast<std::size_t>(
            std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.has_value(); }));
        if (done) done(doneCount);
        return reports[index].has_value();
      });
      report = std::move(*reports[index]);
    }
    out(index, report);
  }
  for (std::thread& worker : workers) worker.join();
}

std::string ArchiveEntry(const std::string& recording, const RecordingReport& report, bool json) {
  if (json) {
    const std::string name = "{\"recording\": " + JsonString(recording);
    if (!report.read) return name + ", \"error\": " + JsonString(report.message) + "}\n";
    return name + ", " + report.text.substr(1);
  }
  const std::string name = "Recording: " + recording + "\n";
  if (!report.read) return name + "Error: " + report.message + "\n\n";
  return name + report.text + "\n";
}

int RunArchive(const std::vector<std::string>& recordings, bool raw, bool json) {
  constexpr int kCannotRead = 2;
  if (recordings.size() == 1) {
    const RecordingReport report = ReportRecording(recordings.front(), raw, json);
    if (!report.read) {
      std::fprintf(stderr, "SignalView: %s\n", report.message.c_str());
      return kCannotRead;
    }
    WriteStandardOutput(report.text);
    return 0;
  }
  const bool progress = host::ErrorIsTerminal();
  bool failed = false;
  std::size_t shown = 0;
  ReportRecordings(
      recordings, raw, json, std::thread::hardware_concurrency(),
      [&](std::size_t index, const RecordingReport& report) {
        failed = failed || !report.read;
        WriteStandardOutput(ArchiveEntry(recordings[index], report, json));
        std::fflush(stdout);
      },
      [&](std::size_t done) {
        if (!progress || done == shown) return;
        shown = done;
        std::fprintf(stderr, "\rSignalView: %zu of %zu recordings", done, recordings.size());
        if (done == recordings.size()) std::fputs("\n", stderr);
      });
  return failed ? kCannotRead : 0;
}
