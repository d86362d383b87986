#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

const char* LayoutName(RawLayout layout) {
  switch (layout) {
    case RawLayout::kSigned16Little:
      return "signed 16-bit little-endian";
    case RawLayout::kSigned32Big:
      return "signed 32-bit big-endian";
    case RawLayout::kSigned16Big:
      return "signed 16-bit big-endian";
    case RawLayout::kSigned32Little:
      break;
  }
  return "signed 32-bit little-endian";
}

const char* LayoutSoxOptions(RawLayout layout) {
  switch (layout) {
    case RawLayout::kSigned16Little:
      return "-b 16 -L";
    case RawLayout::kSigned32Big:
      return "-b 32 -B";
    case RawLayout::kSigned16Big:
      return "-b 16 -B";
    case RawLayout::kSigned32Little:
      break;
  }
  return "-b 32 -L";
}

std::optional<Hint> Find(const Scene& scene, const Named&) {
  if (!scene.facts.raw) return std::nullopt;
  // A WAV file of anything but the demodulator's own samples, given as raw.
  const std::optional<RecordingLabel>& header = scene.facts.wavHeader;
  if (header && (header->channels != 1 || header->rate != kSampleRate || header->bits != 32)) {
    return Hint{"",
                header->channels > 0
                    ? Format("The file is a WAV file (%.0f channel(s), %.0f samples a second, "
                             "%.0f-bit samples), not the raw samples that --raw reads, so its "
                             "header and samples come out garbled; leave out --raw.",
                             static_cast<double>(header->channels), header->rate,
                             static_cast<double>(header->bits))
                    : std::string("The file is a WAV file, not the raw samples that --raw "
                                  "reads, so its header and samples come out garbled; leave out "
                                  "--raw."),
                -1, -1, "a WAV file given as raw"};
  }
  const RawLayout layout = scene.d.rawLayout;
  if (layout == RawLayout::kSigned32Little) return std::nullopt;
  return Hint{"",
              std::string("The raw file holds ") + LayoutName(layout) +
                  " samples, not the signed 32-bit little-endian ones that --raw reads, so the "
                  "samples come out garbled; convert it first (sox -t raw -e signed-integer " +
                  LayoutSoxOptions(layout) +
                  " -r 48000 -c 1 FILE -t raw -b 32 -L out.raw) or leave out --raw for a file "
                  "with a header.",
              -1, -1, std::string(LayoutName(layout)) + " samples"};
}

// The raw file read in each other sample format.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  for (const CorrectionBasis::Alternative& alternative : basis.alternatives) {
    if (!alternative.channel) basis.AddReading(alternative, candidates);
  }
}

}  // namespace

extern const Cause kWrongFormat;
const Cause kWrongFormat{"wrong_format", Find, Correct, true, true, true, true};
