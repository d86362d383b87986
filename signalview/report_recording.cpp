#include "signalview/report_recording.h"

ReportRecording::ReportRecording(signalview::AnalysedRecording& analysed)
    : cache_(analysed.source.samples(), analysed.analysis),
      waterfall_(WaterfallOf(analysed.source.samples())) {
  viewed_.analysis = &analysed.analysis;
  viewed_.diagnostics = &analysed.diagnostics;
  viewed_.waterfall = &waterfall_;
  viewed_.samples = &analysed.source.samples();
  viewed_.cache = &cache_;
}
