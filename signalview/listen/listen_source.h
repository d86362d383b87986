#pragma once

#include <optional>
#include <string>
#include <vector>

// How the samples of a datagram are laid out.
struct DatagramLayout {
  enum class Encoding { kS16Le, kS16Be, kS32Le, kF32Le };
  Encoding encoding = Encoding::kS16Le;
  int rate = 48000;
  int channels = 1;
  // Each datagram begins with an RTP header, whose sequence numbers and
  // timestamps show datagrams lost and reordered on the way.
  bool rtp = false;

  int BytesPerSample() const;
};

// What --listen takes samples from.
struct ListenSource {
  enum class Kind { kStandardInput, kUdp, kAudioDevice };
  Kind kind = Kind::kStandardInput;
  std::string address = "127.0.0.1";  // kUdp
  int port = 0;                       // kUdp
  DatagramLayout layout;              // kUdp
  std::string driver;                 // kAudioDevice: SoX's name for it, empty: the system's
  std::string device;                 // kAudioDevice
};

// "-", "udp:PORT", "udp:ADDRESS:PORT", "default", "DEVICE" or
// "DRIVER:DEVICE" (alsa:hw:1, pulseaudio:name.monitor); empty when the text
// is none of them, with the reason in `error`.
std::optional<ListenSource> ParseListenSource(const std::string& text, std::string* error);

// --udp-format: "[rtp+]ENCODING[:RATE[:CHANNELS]]", ENCODING one of s16le,
// s16be, s32le, f32le ("s16le:48000:1" is the default).
std::optional<DatagramLayout> ParseDatagramLayout(const std::string& text, std::string* error);

// SoX's arguments that read the audio device and write what the
// Demodulator reads to standard output, in pieces small enough that a
// frame is shown soon after its END.
std::vector<std::string> AudioDeviceSoxArguments(const ListenSource& source,
                                                 const std::string& defaultDriver);
