#include "tools/decoder_demo/beacon_text.h"

#include <string>

#include "tools/decoder_demo/beacon_line.h"
#include "tools/decoder_demo/frame_cutter.h"

void WriteBeaconText(const std::vector<std::uint8_t>& data, std::ostream& out) {
  const std::vector<FrameSpan> frames = CutFrames(data);
  for (std::size_t i = 0; i < frames.size() && out; ++i) {
    const std::string line = BeaconLine(data, frames[i], i + 1);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}
