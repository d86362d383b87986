#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "signalview/analysis/detail_cache.h"
#include "signalview/window/recording_reader.h"
#include "signalview/window/viewed_recording.h"

// What the detail view says before a recording is open.
constexpr char kNothingOpen[] = "Open a recording with File, Open, or drop one here.";

// The window's moves over the detail stretch, in the View menu's order;
// each front end gives them the same names and keys.
enum class ViewCommand {
  kWholeRecording,
  kStart,
  kEnd,
  kPanLeft,
  kPanRight,
  kZoomIn,
  kZoomOut,
  kNextFrame,
  kPreviousFrame,
  kNextHint,
};

// A key, without regard to the keyboard's layout: a letter (Ctrl with it,
// or not), or one of the others.
struct CommandKey {
  enum Named { kLetter, kHome, kEnd, kLeft, kRight, kPageUp, kPageDown, kPlus, kEqual, kMinus };
  Named named = kLetter;
  char letter = 0;  // for kLetter: 'A' to 'Z'
  bool control = false;
};

struct ViewCommandEntry {
  ViewCommand command;
  const char* name;  // with '&' before the menu's access key
  std::vector<CommandKey> keys;
  bool separatorBefore = false;
};

// The View menu: every command with its name and keys.
const std::vector<ViewCommandEntry>& ViewCommands();

// What the frame list shows of a frame, column by column, with the heads
// in kFrameColumns.
constexpr std::array<const char*, 6> kFrameColumns = {"#", "Time (s)", "Bytes", "End", "Trust",
                                                      "Content"};
std::array<std::string, 6> FrameRow(const std::vector<Frame>& frames, std::size_t index);
constexpr std::size_t kTrustColumn = 4;

// The recording that a window shows and where it stands in it: the
// detail stretch and the frame chosen last, moved by the window's keys,
// clicks and lists, always inside the recording. No toolkit: the Qt
// window and the Win32 one each wire their controls to these moves and
// repaint after them.
class ShownRecording {
 public:
  // The recording read becomes the shown one, on the --report picture's
  // first stretch. `read` must hold an analysis.
  void Take(ReadRecording read);

  bool open() const { return analysis_ != nullptr; }
  const ViewedRecording& viewed() const { return viewed_; }
  const ViewRange& view() const { return viewed_.view; }
  const RecordingAnalysis* analysis() const { return analysis_.get(); }
  const Diagnostics& diagnostics() const { return diagnostics_; }
  RecordingSource& source() { return *source_; }
  int chosenFrame() const { return viewed_.chosenFrame; }

  // Each does nothing before a recording is open, and returns whether it
  // moved the view.
  bool ShowRange(const ViewRange& view);
  // The frame `index` with a little around it, which becomes the chosen one.
  bool ShowFrame(int index);
  // The stretch of the hint `index`, if it names one.
  bool ShowHint(int index);
  bool Do(ViewCommand command);
  // The stretch moved so that its middle lies at `sample`.
  bool CentreOn(std::int64_t sample);
  // The wheel: narrower by kZoomPerNotch for each notch, `anchor` staying.
  bool ZoomAbout(std::int64_t anchor, double notches);
  // A drag in the detail view that began on `from`: moved by `pixels` of a
  // plot `plotWidth` wide, towards later samples when positive.
  bool DragFrom(const ViewRange& from, int pixels, int plotWidth);

 private:
  void PanBy(double spans);

  std::unique_ptr<RecordingSource> source_;
  std::unique_ptr<RecordingAnalysis> analysis_;
  std::unique_ptr<DetailCache> cache_;
  std::unique_ptr<Waterfall> waterfall_;
  Diagnostics diagnostics_;
  ViewedRecording viewed_;
};
