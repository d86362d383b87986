// The detail view's cache: stretches traced together on several threads
// are the ones traced one at a time.

#include <gtest/gtest.h>

#include <vector>

#include "signalview/analysis/detail_cache.h"
#include "signalview/analysis/recording_pass.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

TEST(DetailCache, StretchesPreparedTogetherEqualThoseTracedAlone) {
  ToneSignalOptions options;
  options.repetitions = 40;
  options.gapBits = 16;
  options.snrDb = 20;
  TempFolder folder;
  WriteFile(folder.File("in.raw"),
            EncodeRawS32(GenerateToneSignal({0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x7E}, options)));
  SampleFile file;
  ASSERT_TRUE(file.Open(folder.File("in.raw")));
  const RecordingAnalysis analysis = AnalyseRecording(file);
  const std::size_t count = analysis.checkpoints.size();
  ASSERT_GE(count, 4u);
  DetailCache together(file, analysis);
  DetailCache alone(file, analysis);
  together.Stretch(1);  // one kept already, the others traced together
  together.Prepare(0, count);
  for (std::size_t index = 0; index < count; ++index) {
    SCOPED_TRACE(index);
    const StageTrace& a = together.Stretch(index);
    const StageTrace& b = alone.Stretch(index);
    EXPECT_EQ(a.firstSample, b.firstSample);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.bits.size(), b.bits.size());
    EXPECT_EQ(a.bitsAfter, b.bitsAfter);
  }
}

}  // namespace
