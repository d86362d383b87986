// SignalView --listen as a user runs it, on each kind of source: the frames
// it prints as they come are the Demodulator's on the samples it kept, and
// the recording it keeps survives a crash and a full disk.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/free_udp_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x7E};
constexpr std::size_t kWavHeader = 44;

// Whether `holds` comes true within `seconds`, looked at every 20 ms.
bool Within(double seconds, const std::function<bool()>& holds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The text of a field of a line of JSON ("bytes", "end", ...).
std::string Field(const std::string& line, const std::string& key) {
  const std::string mark = "\"" + key + "\": ";
  const std::size_t at = line.find(mark);
  if (at == std::string::npos) return {};
  std::size_t begin = at + mark.size();
  if (line[begin] == '"') return line.substr(begin + 1, line.find('"', begin + 1) - begin - 1);
  return line.substr(begin, line.find_first_of(",}", begin) - begin);
}

std::string Hex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::vector<std::string> FrameLines(const std::string& output) {
  std::vector<std::string> frames;
  for (const std::string& line : Lines(output)) {
    if (!Field(line, "bytes").empty()) frames.push_back(line);
  }
  return frames;
}

std::size_t Count(const std::string& output, const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
    ++count;
  }
  return count;
}

// SignalView --listen running on its own, its standard input a pipe that
// the test writes, its output and messages in files.
class Listener {
 public:
  Listener(const std::string& folder, const std::vector<std::string>& arguments,
           const std::vector<std::string>& environment = {})
      : folder_(folder) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "/stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> all = arguments;
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable != nullptr; ++variable) variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    input_ = ends[1];
  }

  ~Listener() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    CloseInput();
  }

  void Write(const Bytes& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t wrote = write(input_, bytes.data() + at, bytes.size() - at);
      ASSERT_GT(wrote, 0);
      at += static_cast<std::size_t>(wrote);
    }
  }

  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  void Signal(int signal) { kill(pid_, signal); }

  // The exit status; -1 for a signal.
  int Wait() {
    if (status_ >= 0 || pid_ <= 0) return code_;
    waitpid(pid_, &status_, 0);
    code_ = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    return code_;
  }

  std::string Output() const { return ReadText(folder_ + "/stdout"); }
  std::string Messages() const { return ReadText(folder_ + "/stderr"); }

  // The recording's WAV file, once it is made.
  std::string Wav() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().extension() == ".wav") return entry.path().string();
    }
    return {};
  }
  std::string Log() const {
    const std::string wav = Wav();
    return wav.empty() ? wav : wav.substr(0, wav.size() - 4) + ".jsonl";
  }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = -1;
  int code_ = -1;
};

// The samples of a WAV file as SoX reads them, in the Demodulator's raw
// form; nothing when SoX refuses the file.
std::optional<Bytes> SoxSamples(const std::string& wav, const std::string& folder) {
  const std::string raw = folder + "/sox-read.raw";
  if (RunProgram({SOX_PATH, wav, "-t", "raw", "-e", "signed-integer", "-b", "32", "-L", raw})
          .exitCode != 0) {
    return std::nullopt;
  }
  return ReadFile(raw);
}

// The check that every source shares: the frames printed while listening
// are, byte for byte and END for END, the ones the Demodulator writes for
// the same samples.
void ExpectTheDemodulatorsFrames(const std::string& output, const Bytes& samples,
                                 const std::string& folder) {
  WriteFile(folder + "/same.raw", samples);
  ASSERT_EQ(RunProgram({DEMODULATOR_PATH, folder + "/same.raw", folder + "/same.bin"}).exitCode, 0);
  std::string printed;
  for (const std::string& line : FrameLines(output)) printed += Field(line, "bytes");
  EXPECT_EQ(printed, Hex(ReadFile(folder + "/same.bin")));
}

Bytes Signal(double snrDb, std::uint32_t seed, int repetitions, int gapBits = 200) {
  ToneSignalOptions options;
  options.repetitions = repetitions;
  options.gapBits = gapBits;
  options.snrDb = snrDb;
  options.seed = seed;
  options.trailingSilence = 0.1;
  return EncodeRawS32(GenerateToneSignal(kFrame, options));
}

struct Strength {
  double snrDb;
  std::uint32_t seed;
  std::size_t leastFrames;  // of 20 sent
};
// Clean, and noisy at two strengths and two seeds, where frames are lost.
const Strength kStrengths[] = {
    {INFINITY, 1, 20}, {14, 1, 18}, {14, 2, 18}, {9, 3, 1}, {9, 4, 1},
};

TEST(ListenProgram, StandardInputThroughAPipe) {
  for (const Strength& strength : kStrengths) {
    SCOPED_TRACE(strength.snrDb);
    SCOPED_TRACE(strength.seed);
    TempFolder folder;
    const Bytes samples = Signal(strength.snrDb, strength.seed, 20);
    Listener listener(folder.path(), {SIGNALVIEW_PATH, "--listen", "-", "--json"});
    // Pieces that split samples and blocks, as a pipe delivers them.
    for (std::size_t at = 0; at < samples.size(); at += 4093) {
      listener.Write(Bytes(samples.begin() + static_cast<std::ptrdiff_t>(at),
                           samples.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min(samples.size(), at + 4093))));
    }
    listener.CloseInput();
    ASSERT_EQ(listener.Wait(), 0) << listener.Messages();
    const std::string output = listener.Output();
    ExpectTheDemodulatorsFrames(output, samples, folder.path());
    EXPECT_GE(Count(output, "\"end\": \"END\""), strength.leastFrames);
    EXPECT_EQ(ReadText(listener.Log()), output);
    EXPECT_EQ(SoxSamples(listener.Wav(), folder.path()), std::optional<Bytes>(samples));
  }
}

// A frame of the JSON lines: its time on the wall clock, then what --json
// gives for a frame, then whether it is confident.
TEST(ListenProgram, EachFrameLineHoldsTimeBytesEndAndConfidence) {
  TempFolder folder;
  Listener listener(folder.path(), {SIGNALVIEW_PATH, "--listen", "-", "--json"});
  listener.Write(Signal(INFINITY, 1, 1));
  listener.CloseInput();
  ASSERT_EQ(listener.Wait(), 0);
  const std::vector<std::string> frames = FrameLines(listener.Output());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(Field(frames[0], "time").size(), std::string("2027-01-02T14:33:18.123Z").size());
  EXPECT_EQ(frames[0].substr(frames[0].find("\"start_s\"")),
            "\"start_s\": " + Field(frames[0], "start_s") +
                ", \"length\": 10, \"bytes\": \"" + Hex(kFrame) +
                "\", \"end\": \"END\", \"confident\": true}");
}

// RTP datagrams as SDR programs send them: a header with sequence number
// and timestamp, then 16-bit samples, here little-endian at 48 000.
std::vector<Bytes> Datagrams(const Bytes& samples32, std::size_t perDatagram) {
  std::vector<Bytes> datagrams;
  const std::size_t count = samples32.size() / 4;
  for (std::size_t first = 0, sequence = 65530; first < count; first += perDatagram, ++sequence) {
    Bytes datagram = {0x80, 96, static_cast<std::uint8_t>(sequence >> 8 & 255),
                      static_cast<std::uint8_t>(sequence & 255)};
    const auto timestamp = static_cast<std::uint32_t>(first + 1000);
    for (int shift = 24; shift >= 0; shift -= 8) {
      datagram.push_back(static_cast<std::uint8_t>(timestamp >> shift));
    }
    datagram.insert(datagram.end(), {1, 2, 3, 4});  // the source's identifier
    for (std::size_t k = first; k < std::min(count, first + perDatagram); ++k) {
      datagram.push_back(samples32[4 * k + 2]);
      datagram.push_back(samples32[4 * k + 3]);
    }
    datagrams.push_back(datagram);
  }
  return datagrams;
}

// The samples as 16 bits carry them, back in the Demodulator's form.
Bytes Through16Bits(Bytes samples) {
  for (std::size_t k = 0; k < samples.size(); k += 4) samples[k] = samples[k + 1] = 0;
  return samples;
}

// Sends the datagrams to the port, 50 at a time, each 50 once the
// recording (whose size `recorded` tells) holds all but the last 50
// sent before them, so that the socket never overflows.
void SendPaced(const std::vector<Bytes>& datagrams, int port,
               const std::function<std::uintmax_t()>& recorded, std::size_t bytesEach) {
  const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  std::size_t sent = 0;
  for (const Bytes& datagram : datagrams) {
    ASSERT_EQ(sendto(sender, datagram.data(), datagram.size(), 0,
                     reinterpret_cast<sockaddr*>(&address), sizeof address),
              static_cast<ssize_t>(datagram.size()));
    if (++sent % 50 == 0) {
      const std::uintmax_t wanted = kWavHeader + bytesEach * (sent - 50);
      ASSERT_TRUE(Within(30, [&] { return recorded() + (1 << 16) >= wanted; }));
    }
  }
  close(sender);
}

TEST(ListenProgram, UdpWithDatagramsLostAndReordered) {
  constexpr std::size_t kPerDatagram = 960;  // 20 ms
  const Bytes samples = Through16Bits(Signal(20, 5, 20, 400));
  std::vector<Bytes> datagrams = Datagrams(samples, kPerDatagram);
  ASSERT_GT(datagrams.size(), 300u);
  // A frame every 0.4 s. Lost: one in the 3rd frame, three in a row in
  // the 10th; reordered: a pair in the 6th frame and one that comes four
  // late in the 14th.
  const std::size_t lost[] = {40, 181, 182, 183};
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < datagrams.size(); ++k) {
    if (std::find(std::begin(lost), std::end(lost), k) == std::end(lost)) order.push_back(k);
  }
  std::swap(order[100], order[101]);
  order.insert(order.begin() + 262, order[257]);
  order.erase(order.begin() + 257);
  // What the recording must hold: the samples, silence where datagrams were lost.
  Bytes expected = samples;
  for (const std::size_t k : lost) {
    std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(4 * k * kPerDatagram),
                4 * kPerDatagram, 0);
  }

  TempFolder folder;
  const int port = FreeUdpPort();
  Listener listener(folder.path(), {SIGNALVIEW_PATH, "--listen", "udp:" + std::to_string(port),
                                    "--udp-format", "rtp+s16le:48000:1", "--json"});
  ASSERT_TRUE(Within(30, [&] { return !listener.Wav().empty(); })) << listener.Messages();
  std::vector<Bytes> arriving;
  for (const std::size_t k : order) arriving.push_back(datagrams[k]);
  SendPaced(arriving, port, [&] { return std::filesystem::file_size(listener.Wav()); },
            4 * kPerDatagram);
  listener.Signal(SIGINT);
  ASSERT_EQ(listener.Wait(), 0) << listener.Messages();
  const std::string output = listener.Output();
  const std::optional<Bytes> kept = SoxSamples(listener.Wav(), folder.path());
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, expected);
  ExpectTheDemodulatorsFrames(output, *kept, folder.path());
  // Each gap where it was, as long as it was.
  std::vector<std::string> gaps;
  for (const std::string& line : Lines(output)) {
    if (!Field(line, "gap_s").empty()) {
      gaps.push_back(Field(line, "gap_start_s") + " " + Field(line, "gap_s"));
    }
  }
  EXPECT_EQ(gaps, (std::vector<std::string>{"0.800000 0.020000", "3.620000 0.060000"}));
  // Only the frames that lost samples are lost.
  EXPECT_GE(Count(output, "\"bytes\": \"" + Hex(kFrame) + "\""), 18u);
}

// Plain datagrams in other layouts: two channels of floats at 24 000 a
// second are mixed and resampled to what the Demodulator reads, and the
// frames are its own on the samples kept; datagrams from SDR programs as
// they come by default (16-bit, 48 000, mono) likewise.
TEST(ListenProgram, UdpInOtherLayouts) {
  struct Layout {
    const char* format;
    double rate;
    int channels;
    bool floats;
  };
  for (const Layout& layout : {Layout{"f32le:24000:2", 24000, 2, true},
                               Layout{"s16le", 48000, 1, false}}) {
    SCOPED_TRACE(layout.format);
    ToneSignalOptions options;
    options.sampleRate = layout.rate;
    options.repetitions = 10;
    options.gapBits = 200;
    options.snrDb = 25;
    const std::vector<double> signal = GenerateToneSignal(kFrame, options);
    const std::size_t perDatagram = static_cast<std::size_t>(layout.rate / 50);
    std::vector<Bytes> datagrams;
    for (std::size_t first = 0; first < signal.size(); first += perDatagram) {
      Bytes datagram;
      for (std::size_t k = first; k < std::min(signal.size(), first + perDatagram); ++k) {
        for (int c = 0; c < layout.channels; ++c) {
          if (layout.floats) {
            const float value = static_cast<float>(signal[k]);
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            for (int b = 0; b < 4; ++b) datagram.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
          } else {
            const auto value = static_cast<std::int16_t>(std::lround(signal[k] * 32767));
            datagram.push_back(static_cast<std::uint8_t>(value & 0xFF));
            datagram.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
          }
        }
      }
      datagrams.push_back(datagram);
    }
    TempFolder folder;
    const int port = FreeUdpPort();
    std::vector<std::string> arguments = {SIGNALVIEW_PATH, "--listen",
                                          "udp:" + std::to_string(port), "--json"};
    if (std::string(layout.format) != "s16le") {
      arguments.insert(arguments.end(), {"--udp-format", layout.format});
    }
    Listener listener(folder.path(), arguments);
    ASSERT_TRUE(Within(30, [&] { return !listener.Wav().empty(); })) << listener.Messages();
    SendPaced(datagrams, port, [&] {
      return std::filesystem::file_size(listener.Wav());
    }, 4 * 48000 / 50);
    listener.Signal(SIGINT);
    ASSERT_EQ(listener.Wait(), 0) << listener.Messages();
    const std::optional<Bytes> kept = SoxSamples(listener.Wav(), folder.path());
    ASSERT_TRUE(kept);
    ExpectTheDemodulatorsFrames(listener.Output(), *kept, folder.path());
    EXPECT_EQ(Count(listener.Output(), "\"bytes\": \"" + Hex(kFrame) + "\""), 10u);
    EXPECT_EQ(Count(listener.Output(), "gap_s"), 0u);
  }
}


// The samples that a WAV file's header counts.
std::size_t HeaderSamples(const std::string& wav) {
  const Bytes bytes = ReadFile(wav);
  if (bytes.size() < kWavHeader) return 0;
  return (std::size_t{bytes[40]} | std::size_t{bytes[41]} << 8 | std::size_t{bytes[42]} << 16 |
          std::size_t{bytes[43]} << 24) / 4;
}

// Killed while listening, the recording is a WAV file that SoX reads, and
// it lacks at most the last second of what had been written.
TEST(ListenProgram, KilledWhileListeningLeavesAWavFileLackingAtMostASecond) {
  const Bytes samples = Signal(INFINITY, 1, 40);  // 9.5 s
  for (const std::size_t pieces : {std::size_t{1}, std::size_t{7}}) {
    SCOPED_TRACE(pieces);
    TempFolder folder;
    Listener listener(folder.path(), {SIGNALVIEW_PATH, "--listen", "-", "--json"});
    const std::size_t piece = samples.size() / pieces / 4 * 4;
    listener.Write(Bytes(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(piece)));
    // The input stays open: listening goes on until the kill.
    ASSERT_TRUE(Within(30, [&] {
      return !listener.Wav().empty() &&
             std::filesystem::file_size(listener.Wav()) + 8192 >= kWavHeader + piece;
    }));
    listener.Signal(SIGKILL);
    EXPECT_EQ(listener.Wait(), -1);
    const std::optional<Bytes> kept = SoxSamples(listener.Wav(), folder.path());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size() / 4, HeaderSamples(listener.Wav()));
    EXPECT_GE(kept->size() + 4 * 48000 + 8192, piece);
    EXPECT_TRUE(std::equal(kept->begin(), kept->end(), samples.begin()));
  }
}

// A disk that fills stops the recording with a message; the frames keep
// coming. The file size limit stands in for the full disk.
TEST(ListenProgram, AFullDiskStopsTheRecordingAndTheFramesStillCome) {
  TempFolder folder;
  const Bytes samples = Signal(INFINITY, 2, 20);
  Listener listener(folder.path(),
                    {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 400; exec \"$@\"", "sh",
                     SIGNALVIEW_PATH, "--listen", "-", "--json"});
  listener.Write(samples);
  listener.CloseInput();
  ASSERT_EQ(listener.Wait(), 0) << listener.Messages();
  const std::string messages = listener.Messages();
  EXPECT_NE(messages.find("SignalView: the recording stopped at "), std::string::npos) << messages;
  EXPECT_NE(messages.find("; the frames still come"), std::string::npos) << messages;
  EXPECT_LT(std::filesystem::file_size(listener.Wav()), samples.size());
  ExpectTheDemodulatorsFrames(listener.Output(), samples, folder.path());
  EXPECT_EQ(Count(listener.Output(), "\"end\": \"END\""), 20u);
  // What was written until then is a whole recording.
  const std::optional<Bytes> kept = SoxSamples(listener.Wav(), folder.path());
  ASSERT_TRUE(kept);
  EXPECT_GT(kept->size(), 0u);
  EXPECT_TRUE(std::equal(kept->begin(), kept->end(), samples.begin()));
}

// A PulseAudio server of the test's own, with a sink that goes nowhere:
// what is played into the sink comes out of its monitor, the audio input
// that SignalView listens to.
class PulseAudioServer {
 public:
  explicit PulseAudioServer(const std::string& folder) : runtime_(folder + "/runtime") {
    std::filesystem::create_directories(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    const std::string program = Which("pulseaudio");
    if (program.empty()) {
      reason_ = "pulseaudio is not installed";
      return;
    }
    const std::string variable = "XDG_RUNTIME_DIR=" + runtime_;
    const std::string home = "HOME=" + folder;
    char* const environment[] = {const_cast<char*>(variable.c_str()),
                                 const_cast<char*>(home.c_str()),
                                 const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    const char* const arguments[] = {
        program.c_str(), "-n", "--exit-idle-time=-1", "--daemonize=no", "--disallow-exit",
        "-L", "module-null-sink sink_name=listen_test rate=48000 channels=1", "-L", "module-native-protocol-unix",
        nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/pulse.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                    const_cast<char* const*>(arguments), environment) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    const std::string socket = runtime_ + "/pulse/native";
    int status = 0;
    if (pid_ < 0 || !Within(20, [&] {
          return FileExists(socket) || waitpid(pid_, &status, WNOHANG) == pid_;
        }) || !FileExists(socket)) {
      reason_ = "the PulseAudio server did not start: " + ReadText(folder + "/pulse.log");
    }
  }

  ~PulseAudioServer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Empty once the server runs.
  const std::string& reason() const { return reason_; }
  std::string Environment() const { return "XDG_RUNTIME_DIR=" + runtime_; }

  static std::string Which(const std::string& name) {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
      const std::string path = std::string(folder) + "/" + name;
      if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
  }

 private:
  std::string runtime_;
  pid_t pid_ = -1;
  std::string reason_;
};

TEST(ListenProgram, TheAudioInputThroughPulseAudio) {
  TempFolder folder;
  PulseAudioServer server(folder.path());
  if (!server.reason().empty()) GTEST_SKIP() << server.reason();
  const std::string player = PulseAudioServer::Which("paplay");
  if (player.empty()) GTEST_SKIP() << "paplay is not installed";
  // Half a second of silence on each side: a sound server may lose a few
  // milliseconds where a stream starts or drains.
  ToneSignalOptions options;
  options.repetitions = 10;
  options.gapBits = 200;
  options.leadingSilence = options.trailingSilence = 0.5;
  WriteFile(folder.File("sent.raw"), EncodeRawS32(GenerateToneSignal(kFrame, options)));
  ASSERT_EQ(RunProgram({SOX_PATH, "-t", "raw", "-e", "signed-integer", "-b", "32", "-L", "-c1",
                        "-r48000", folder.File("sent.raw"), "-b", "16", folder.File("sent.wav")})
                .exitCode,
            0);
  const std::string listening = folder.File("listening");
  std::filesystem::create_directory(listening);
  // A longer buffer than SignalView's own choice: on a loaded machine a
  // reader late by more than 20 ms would lose what the server then drops,
  // and the test is of the frames, not of the machine's load.
  Listener listener(listening,
                    {SIGNALVIEW_PATH, "--listen", "pulseaudio:listen_test.monitor", "--json"},
                    {server.Environment(), "PULSE_LATENCY_MSEC=250"});
  // Listening has begun once the monitor's silence reaches the recording.
  ASSERT_TRUE(Within(30, [&] {
    return !listener.Wav().empty() && std::filesystem::file_size(listener.Wav()) > 48000;
  })) << listener.Messages();
  const std::string environment = server.Environment();
  // paplay refuses a file that it opens as its standard input.
  ASSERT_EQ(RunProgram({"/usr/bin/env", environment, "/bin/sh", "-c", "exec \"$@\" </dev/null",
                        "sh", player, "-d", "listen_test", folder.File("sent.wav")})
                .exitCode,
            0);
  // Played to its end; the monitor goes on with silence, and a second of it
  // in the recording holds all that was played.
  const std::uintmax_t played = std::filesystem::file_size(listener.Wav());
  ASSERT_TRUE(Within(30, [&] {
    return std::filesystem::file_size(listener.Wav()) >= played + 4 * 48000;
  })) << listener.Messages();
  listener.Signal(SIGINT);
  ASSERT_EQ(listener.Wait(), 0) << listener.Messages();
  const std::optional<Bytes> kept = SoxSamples(listener.Wav(), folder.path());
  ASSERT_TRUE(kept);
  ExpectTheDemodulatorsFrames(listener.Output(), *kept, folder.path());
  // A loaded machine may make the player fall behind, and the server fills
  // in silence: a frame or two lost that way are no fault of listening.
  EXPECT_GE(Count(listener.Output(), "\"bytes\": \"" + Hex(kFrame) + "\""), 8u)
      << listener.Output();
}

}  // namespace
