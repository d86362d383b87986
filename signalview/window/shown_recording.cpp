#include "signalview/window/shown_recording.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "signalview/report/report_sections.h"
#include "signalview/report/report_text.h"
#include "signalview/report/report_view.h"

namespace {

constexpr double kPanStep = 0.1;       // of the shown span, per arrow key
constexpr double kZoomPerNotch = 0.8;  // one wheel step narrows the stretch to this

CommandKey Letter(char letter, bool control = false) {
  return CommandKey{CommandKey::kLetter, letter, control};
}
CommandKey Key(CommandKey::Named named) { return CommandKey{named, 0, false}; }

}  // namespace

const std::vector<ViewCommandEntry>& ViewCommands() {
  static const std::vector<ViewCommandEntry> commands = {
      {ViewCommand::kWholeRecording, "&Whole recording", {Letter('F', true)}},
      {ViewCommand::kStart, "&Start of the recording", {Key(CommandKey::kHome)}},
      {ViewCommand::kEnd, "&End of the recording", {Key(CommandKey::kEnd)}},
      {ViewCommand::kPanLeft, "Pan &left", {Key(CommandKey::kLeft)}},
      {ViewCommand::kPanRight, "Pan &right", {Key(CommandKey::kRight)}},
      {ViewCommand::kZoomIn, "Zoom &in", {Key(CommandKey::kPlus), Key(CommandKey::kEqual)}},
      {ViewCommand::kZoomOut, "Zoom &out", {Key(CommandKey::kMinus)}},
      {ViewCommand::kNextFrame, "&Next frame", {Letter('N'), Key(CommandKey::kPageDown)}, true},
      {ViewCommand::kPreviousFrame, "&Previous frame", {Letter('P'), Key(CommandKey::kPageUp)}},
      {ViewCommand::kNextHint, "Next &hint", {Letter('H')}},
  };
  return commands;
}

std::array<std::string, 6> FrameRow(const std::vector<Frame>& frames, std::size_t index) {
  const Frame& frame = frames[index];
  char time[32];
  std::snprintf(time, sizeof time, "%.4f", static_cast<double>(frame.startSample) / kSampleRate);
  return {std::to_string(index + 1), time, std::to_string(frame.bytes.size()),
          frame.ended ? "END" : "CUT", frame.confident ? "confident" : "doubtful",
          HexBytes(frame.bytes)};
}

void ShownRecording::Take(ReadRecording read) {
  // The cache reads the samples of the source it was made for: it goes first.
  viewed_ = ViewedRecording{};
  cache_.reset();
  analysis_ = std::move(read.analysis);
  waterfall_ = std::move(read.waterfall);
  source_ = std::move(read.source);
  diagnostics_ = std::move(read.diagnostics);
  cache_ = std::make_unique<DetailCache>(source_->samples(), *analysis_);
  viewed_.analysis = analysis_.get();
  viewed_.diagnostics = &diagnostics_;
  viewed_.waterfall = waterfall_.get();
  viewed_.samples = &source_->samples();
  viewed_.cache = cache_.get();
  viewed_.view = WholeRecording(analysis_->sampleCount);
  viewed_ = ReportViewed(viewed_);
}

bool ShownRecording::ShowRange(const ViewRange& view) {
  if (!open()) return false;
  viewed_.view = view;
  return true;
}

bool ShownRecording::ShowFrame(int index) {
  if (!open() || index < 0 || index >= static_cast<int>(analysis_->frames.size())) return false;
  viewed_.chosenFrame = index;
  return ShowRange(
      AroundFrame(analysis_->frames[static_cast<std::size_t>(index)], analysis_->sampleCount));
}

bool ShownRecording::ShowHint(int index) {
  if (!open() || index < 0 || index >= static_cast<int>(diagnostics_.hints.size())) return false;
  const Hint& hint = diagnostics_.hints[static_cast<std::size_t>(index)];
  if (hint.startS < 0) return false;
  return ShowRange(HintStretch(hint, analysis_->sampleCount, kWidestTracedSpan));
}

void ShownRecording::PanBy(double spans) {
  ShowRange(Pan(viewed_.view, static_cast<std::int64_t>(spans * static_cast<double>(viewed_.view.span)),
                analysis_->sampleCount));
}

bool ShownRecording::Do(ViewCommand command) {
  if (!open()) return false;
  const std::int64_t total = analysis_->sampleCount;
  const ViewRange& view = viewed_.view;
  switch (command) {
    case ViewCommand::kWholeRecording: return ShowRange(WholeRecording(total));
    case ViewCommand::kStart: return ShowRange(Pan(view, -view.start, total));
    case ViewCommand::kEnd: return ShowRange(Pan(view, total - view.start, total));
    case ViewCommand::kPanLeft: PanBy(-kPanStep); return true;
    case ViewCommand::kPanRight: PanBy(kPanStep); return true;
    case ViewCommand::kZoomIn: return ShowRange(Zoom(view, view.start + view.span / 2, 0.5, total));
    case ViewCommand::kZoomOut: return ShowRange(Zoom(view, view.start + view.span / 2, 2.0, total));
    case ViewCommand::kNextFrame: return ShowFrame(NextFrame(analysis_->frames, view));
    case ViewCommand::kPreviousFrame: return ShowFrame(PreviousFrame(analysis_->frames, view));
    case ViewCommand::kNextHint: return ShowHint(NextHint(diagnostics_.hints, view));
  }
  return false;
}

bool ShownRecording::CentreOn(std::int64_t sample) {
  if (!open()) return false;
  return ShowRange(Pan(viewed_.view, sample - (viewed_.view.start + viewed_.view.span / 2),
                       analysis_->sampleCount));
}

bool ShownRecording::ZoomAbout(std::int64_t anchor, double notches) {
  if (!open() || notches == 0) return false;
  return ShowRange(
      Zoom(viewed_.view, anchor, std::pow(kZoomPerNotch, notches), analysis_->sampleCount));
}

bool ShownRecording::DragFrom(const ViewRange& from, int pixels, int plotWidth) {
  if (!open()) return false;
  const std::int64_t moved = pixels * from.span / std::max(1, plotWidth);
  return ShowRange(Pan(from, moved, analysis_->sampleCount));
}
