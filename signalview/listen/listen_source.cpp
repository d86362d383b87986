#include "signalview/listen/listen_source.h"

#include <cstdlib>

#include "common/sox_arguments.h"

namespace {

// A whole number from `low` to `high`, all of the text.
std::optional<int> Number(const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int value = std::atoi(text.c_str());
  if (value < low || value > high) return std::nullopt;
  return value;
}

// SoX's drivers of audio devices that a source may name.
const char* const kDrivers[] = {"alsa", "pulseaudio", "waveaudio", "coreaudio", "oss", "sndio"};

}  // namespace

int DatagramLayout::BytesPerSample() const {
  return encoding == Encoding::kS16Le || encoding == Encoding::kS16Be ? 2 : 4;
}

std::optional<DatagramLayout> ParseDatagramLayout(const std::string& text, std::string* error) {
  DatagramLayout layout;
  std::string rest = text;
  if (rest.rfind("rtp+", 0) == 0) {
    layout.rtp = true;
    rest = rest.substr(4);
  }
  const std::size_t colon = rest.find(':');
  const std::string encoding = rest.substr(0, colon);
  if (encoding == "s16le") {
    layout.encoding = DatagramLayout::Encoding::kS16Le;
  } else if (encoding == "s16be") {
    layout.encoding = DatagramLayout::Encoding::kS16Be;
  } else if (encoding == "s32le") {
    layout.encoding = DatagramLayout::Encoding::kS32Le;
  } else if (encoding == "f32le") {
    layout.encoding = DatagramLayout::Encoding::kF32Le;
  } else {
    *error = "--udp-format: unknown encoding " + encoding + " (s16le, s16be, s32le or f32le)";
    return std::nullopt;
  }
  if (colon == std::string::npos) return layout;
  const std::string figures = rest.substr(colon + 1);
  const std::size_t second = figures.find(':');
  const std::optional<int> rate = Number(figures.substr(0, second), 8000, 384000);
  if (!rate) {
    *error = "--udp-format: the rate must be from 8000 to 384000 samples a second";
    return std::nullopt;
  }
  layout.rate = *rate;
  if (second == std::string::npos) return layout;
  const std::optional<int> channels = Number(figures.substr(second + 1), 1, 32);
  if (!channels) {
    *error = "--udp-format: the channels must be from 1 to 32";
    return std::nullopt;
  }
  layout.channels = *channels;
  return layout;
}

std::optional<ListenSource> ParseListenSource(const std::string& text, std::string* error) {
  ListenSource source;
  if (text == "-") return source;
  if (text.rfind("udp:", 0) == 0) {
    source.kind = ListenSource::Kind::kUdp;
    const std::string rest = text.substr(4);
    const std::size_t colon = rest.rfind(':');
    if (colon != std::string::npos) {
      source.address = rest.substr(0, colon);
      if (source.address.empty()) {
        *error = "--listen: no address before the port in " + text;
        return std::nullopt;
      }
    }
    const std::optional<int> port =
        Number(colon == std::string::npos ? rest : rest.substr(colon + 1), 1, 65535);
    if (!port) {
      *error = "--listen: the port must be from 1 to 65535 in " + text;
      return std::nullopt;
    }
    source.port = *port;
    return source;
  }
  if (text.empty()) {
    *error = "--listen needs a source: -, udp:PORT, default or a device";
    return std::nullopt;
  }
  source.kind = ListenSource::Kind::kAudioDevice;
  source.device = text;
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) {
    for (const char* driver : kDrivers) {
      if (text.compare(0, colon, driver) == 0) {
        source.driver = driver;
        source.device = text.substr(colon + 1);
      }
    }
  }
  if (source.device.empty()) source.device = "default";
  return source;
}

std::vector<std::string> AudioDeviceSoxArguments(const ListenSource& source,
                                                 const std::string& defaultDriver) {
  // 1024 samples of 32 bits: a piece every 21 ms.
  std::vector<std::string> arguments = {"-q", "--buffer", "4096", "-t",
                                        source.driver.empty() ? defaultDriver : source.driver};
  for (const std::string& argument : SoxArguments(source.device, "-")) {
    if (argument != "-S") arguments.push_back(argument);
  }
  return arguments;
}
