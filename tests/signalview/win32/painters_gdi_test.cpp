// The painters on the canvas's GDI form inside Wine: the --report picture
// of a short recording composed into a bitmap, its regions checked by the
// colours that each draws, and the overview shown from its kept picture.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/waterfall.h"
#include "signalview/drawing/canvas_gdi_win32.h"
#include "signalview/report/report_image.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/overview_picture.h"
#include "signalview/window/signal_painter.h"
#include "tests/signalview/win32/white_bitmap.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using drawing::PixelRect;

// A white bitmap, read back by regions.
class Bitmap : public WhiteBitmap {
 public:
  using WhiteBitmap::WhiteBitmap;
  std::set<std::uint32_t> Colours(const PixelRect& rect) const {
    std::set<std::uint32_t> colours;
    for (int y = rect.top; y <= rect.bottom(); ++y)
      for (int x = rect.left; x <= rect.right(); ++x) colours.insert(At(x, y));
    return colours;
  }
  int Count(const PixelRect& rect, std::uint32_t colour) const {
    int count = 0;
    for (int y = rect.top; y <= rect.bottom(); ++y)
      for (int x = rect.left; x <= rect.right(); ++x) count += At(x, y) == colour ? 1 : 0;
    return count;
  }
};

constexpr std::uint32_t kSamplesColour = 0x1F4EA0;
constexpr std::uint32_t kEyeBackground = 0x101420;
constexpr std::uint32_t kLaneShade = 0xF4F6F8;
constexpr std::uint32_t kLabel = 0x404040;

struct Recording {
  SampleFile file;
  RecordingAnalysis analysis;
  Diagnostics diagnostics;
  Waterfall waterfall;
  std::unique_ptr<DetailCache> cache;
  ViewedRecording viewed;
};

// Four frames with idle bits between them.
std::unique_ptr<Recording> FourFrames() {
  wchar_t folder[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"signalview_painters_test.raw";
  ToneSignalOptions options;
  options.repetitions = 4;
  options.gapBits = 60;
  const std::vector<std::uint8_t> bytes = EncodeRawS32(
      GenerateToneSignal({0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0x7E}, options));
  std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto recording = std::make_unique<Recording>();
  char narrow[MAX_PATH * 3] = "";
  WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
  if (!recording->file.Open(narrow)) return nullptr;
  recording->analysis = AnalyseRecording(recording->file);
  recording->waterfall = WaterfallOf(recording->file);
  RecordingFacts facts;
  facts.raw = true;
  recording->diagnostics = Diagnose(recording->analysis, facts);
  recording->cache = std::make_unique<DetailCache>(recording->file, recording->analysis);
  ViewedRecording& viewed = recording->viewed;
  viewed.analysis = &recording->analysis;
  viewed.diagnostics = &recording->diagnostics;
  viewed.waterfall = &recording->waterfall;
  viewed.samples = &recording->file;
  viewed.cache = recording->cache.get();
  viewed.view = WholeRecording(recording->analysis.sampleCount);
  DeleteFileW(path.c_str());
  return recording;
}

TEST(PaintersOnGdi, ReportPictureAndOverviewDrawTheirRegions) {
  const std::unique_ptr<Recording> recording = FourFrames();
  ASSERT_NE(recording, nullptr);
  ASSERT_EQ(recording->analysis.frames.size(), 4u);
  Bitmap report(kReportWidth, kReportHeight);
  ReportRegions regions;
  {
    drawing::GdiCanvas canvas(report.dc());
    canvas.SetFont("Tahoma", 11, false);
    PaintReport(canvas, recording->viewed, "four frames");
    regions = ReportLayoutOf(canvas, recording->diagnostics, recording->analysis.frames);
  }
  // Text in the title, the verdict, the lanes' names and the figures.
  EXPECT_GT(report.Colours(regions.title).size(), 2u);
  EXPECT_GT(report.Colours(regions.verdict.adjusted(4, 4, -4, -4)).size(), 2u);
  EXPECT_GT(report.Colours(regions.figures.adjusted(4, 4, -4, -4)).size(), 2u);
  const PixelRect plot = DetailPlotArea(regions.detail);
  for (const Lane lane : {Lane::kSamples, Lane::kLevel, Lane::kFrames}) {
    const PixelRect rect = LaneRect(plot, lane);
    const PixelRect name{regions.detail.left + 4, rect.top, kLaneLabelWidth - 8, rect.height};
    EXPECT_GT(report.Count(name, kLabel), 20) << LaneName(lane);
  }
  // The traces where their lanes are: the samples, the spectra, the
  // envelope in the overview, the eye's dark plot.
  EXPECT_GT(report.Count(LaneRect(plot, Lane::kSamples), kSamplesColour), 200);
  EXPECT_GT(report.Colours(LaneRect(plot, Lane::kSpectrogram).adjusted(2, 2, -2, -2)).size(), 30u);
  EXPECT_GT(report.Count(LaneRect(plot, Lane::kLevel), 0x007030), 100);
  EXPECT_GT(report.Count(OverviewPlotArea(regions.overview), kSamplesColour), 500);
  EXPECT_GT(report.Count(regions.eye, kEyeBackground), 1000);
  // The faint grid of the time axis is blended, never black on the lanes.
  const PixelRect marks = LaneRect(plot, Lane::kMarks);
  EXPECT_EQ(report.Count(marks, 0x000000), 0);
  EXPECT_GT(report.Count(marks, kLaneShade), marks.width * marks.height / 2);

  // The overview from the picture it keeps, under the stretch's mark.
  Bitmap window(600, 120);
  const PixelRect area{0, 0, 600, 120};
  OverviewPicture overview;
  for (const std::int64_t start : {std::int64_t{0}, recording->analysis.sampleCount / 2}) {
    drawing::GdiCanvas canvas(window.dc());
    recording->viewed.view = ViewRange{start, 4800};
    overview.Paint(canvas, area, recording->viewed);
  }
  const PixelRect envelope = OverviewPlotArea(area);
  EXPECT_GT(window.Count(envelope, kSamplesColour), 300);
  EXPECT_GT(window.Count(envelope, 0xD07000), 20);  // the stretch's mark
}

}  // namespace
