// The window's core without a toolkit: a recording read on the worker,
// then moved through by the View menu's commands, frames and hints; and
// Open Recent's list.

#include "signalview/window/shown_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "signalview/window/recent_recordings.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0x7E};

// Reads `recording` as a window does: the worker's news wakes this thread,
// which takes what is done.
std::unique_ptr<ReadRecording> Read(const std::string& recording) {
  std::mutex mutex;
  std::condition_variable woken;
  int news = 0;
  RecordingReader reader;
  reader.Start(recording, true, [&] {
    const std::lock_guard<std::mutex> lock(mutex);
    ++news;
    woken.notify_one();
  });
  for (int seen = 0;;) {
    std::unique_lock<std::mutex> lock(mutex);
    woken.wait(lock, [&] { return news > seen; });
    seen = news;
    lock.unlock();
    if (std::unique_ptr<ReadRecording> read = reader.TakeFinished()) {
      EXPECT_FALSE(reader.reading());
      return read;
    }
  }
}

class ShownRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ToneSignalOptions options;
    options.repetitions = 12;
    options.gapBits = 16;
    WriteFile(folder_.File("twelve.raw"), EncodeRawS32(GenerateToneSignal(kFrame, options)));
    std::unique_ptr<ReadRecording> read = Read(folder_.File("twelve.raw"));
    ASSERT_NE(read->analysis, nullptr) << read->message;
    shown_.Take(std::move(*read));
    total_ = shown_.analysis()->sampleCount;
  }

  TempFolder folder_;
  ShownRecording shown_;
  std::int64_t total_ = 0;
};

TEST_F(ShownRecordingTest, OpensOnTheFirstFrameChosen) {
  ASSERT_EQ(shown_.analysis()->frames.size(), 12u);
  const Frame& first = shown_.analysis()->frames.front();
  EXPECT_EQ(shown_.chosenFrame(), 0);
  EXPECT_LE(shown_.view().start, first.startSample);
  EXPECT_GT(shown_.view().end(), first.startSample);
}

// Every command keeps the stretch inside the recording, from either end.
TEST_F(ShownRecordingTest, CommandsStayInsideTheRecording) {
  for (const ViewCommand start : {ViewCommand::kStart, ViewCommand::kEnd}) {
    for (const ViewCommandEntry& entry : ViewCommands()) {
      SCOPED_TRACE(entry.name);
      shown_.Do(ViewCommand::kZoomIn);
      shown_.Do(start);
      for (int k = 0; k < 3; ++k) shown_.Do(entry.command);
      EXPECT_GE(shown_.view().start, 0);
      EXPECT_LE(shown_.view().end(), total_);
      EXPECT_GE(shown_.view().span, kNarrowestSpan);
    }
  }
  shown_.Do(ViewCommand::kWholeRecording);
  EXPECT_EQ(shown_.view().start, 0);
  EXPECT_EQ(shown_.view().span, total_);
}

TEST_F(ShownRecordingTest, MovesAsTheKeysSay) {
  const std::vector<Frame>& frames = shown_.analysis()->frames;
  ASSERT_TRUE(shown_.ShowFrame(4));
  EXPECT_TRUE(shown_.Do(ViewCommand::kNextFrame));
  EXPECT_EQ(shown_.chosenFrame(), 5);
  EXPECT_TRUE(shown_.Do(ViewCommand::kPreviousFrame));
  EXPECT_EQ(shown_.chosenFrame(), 4);
  EXPECT_LE(shown_.view().start, frames[4].startSample);
  const ViewRange before = shown_.view();
  shown_.Do(ViewCommand::kPanRight);
  EXPECT_EQ(shown_.view().start, before.start + before.span / 10);
  shown_.Do(ViewCommand::kZoomIn);
  EXPECT_NEAR(shown_.view().span, before.span / 2, 1);
  // The wheel keeps the sample under the pointer; a drag of a whole plot's
  // width moves by the whole span.
  const ViewRange wide = shown_.view();
  shown_.ZoomAbout(wide.start, 1);
  EXPECT_EQ(shown_.view().start, wide.start);
  EXPECT_LT(shown_.view().span, wide.span);
  const ViewRange from = shown_.view();
  shown_.DragFrom(from, -500, 1000);
  EXPECT_EQ(shown_.view().start, from.start - from.span / 2);
  shown_.CentreOn(total_ / 2);
  EXPECT_EQ(shown_.view().start + shown_.view().span / 2, total_ / 2);
  // No such frame: nothing moves, nothing is chosen anew.
  EXPECT_FALSE(shown_.ShowFrame(12));
  EXPECT_FALSE(shown_.ShowFrame(-1));
  EXPECT_EQ(shown_.chosenFrame(), 4);
}

TEST_F(ShownRecordingTest, FrameRowsSayWhatTheListShows) {
  const std::array<std::string, 6> row = FrameRow(shown_.analysis()->frames, 1);
  EXPECT_EQ(row[0], "2");
  EXPECT_EQ(row[2], "10");
  EXPECT_EQ(row[3], "END");
  EXPECT_EQ(row[5], "7EAA920123456789AB7E");
  char time[32];
  std::snprintf(time, sizeof time, "%.4f",
                static_cast<double>(shown_.analysis()->frames[1].startSample) / kSampleRate);
  EXPECT_EQ(row[1], time);
}

TEST(ShownRecording, NothingMovesBeforeARecordingIsOpen) {
  ShownRecording shown;
  for (const ViewCommandEntry& entry : ViewCommands()) EXPECT_FALSE(shown.Do(entry.command));
  EXPECT_FALSE(shown.ShowFrame(0));
  EXPECT_FALSE(shown.CentreOn(100));
}

TEST(RecordingReader, AMissingFileGivesItsReason) {
  TempFolder folder;
  const std::unique_ptr<ReadRecording> read = Read(folder.File("missing.raw"));
  EXPECT_EQ(read->analysis, nullptr);
  EXPECT_NE(read->message.find("missing.raw"), std::string::npos) << read->message;
}

// Given up at once: nothing is left to take, whatever the worker had done.
TEST(RecordingReader, StoppedLeavesNothingToTake) {
  TempFolder folder;
  ToneSignalOptions options;
  options.repetitions = 200;
  WriteFile(folder.File("long.raw"), EncodeRawS32(GenerateToneSignal(kFrame, options)));
  RecordingReader reader;
  reader.Start(folder.File("long.raw"), true, [] {});
  EXPECT_TRUE(reader.reading());
  reader.Stop();
  EXPECT_FALSE(reader.reading());
  EXPECT_EQ(reader.TakeFinished(), nullptr);
}

}  // namespace

namespace {

TEST(RecentRecordings, TheOpenedOneGoesToTheTopOnceAndTheOldestFallOff) {
  std::vector<RecentRecording> recent;
  for (int k = 0; k < 10; ++k) recent = WithOpened(recent, {"/r/" + std::to_string(k), false});
  ASSERT_EQ(recent.size(), kRecentRecordings);
  EXPECT_EQ(recent.front().path, "/r/9");
  EXPECT_EQ(recent.back().path, "/r/2");
  // Opened again, now raw: it moves up, its old entry goes.
  recent = WithOpened(recent, {"/r/5", true});
  ASSERT_EQ(recent.size(), kRecentRecordings);
  EXPECT_EQ(RecentText(recent.front()), "/r/5 (raw)");
  EXPECT_EQ(std::count_if(recent.begin(), recent.end(),
                          [](const RecentRecording& entry) { return entry.path == "/r/5"; }),
            1);
  EXPECT_EQ(recent[1].path, "/r/9");
  EXPECT_EQ(RecentText(recent[1]), "/r/9");
}

}  // namespace
