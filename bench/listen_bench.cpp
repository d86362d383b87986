// SignalView --listen - --json as it runs: its CPU share for each second of
// audio at 48 000 samples a second, its peak memory after ten minutes and
// after an hour (bounded: nothing of the samples is kept but the open
// frame), and the time from a frame's END reaching its standard input to
// the frame's line on its standard output, with the samples written in
// real time in pieces of 1024 (21 ms, as SoX hands on an audio input).
//
//   build/bin/listen_bench build/bin/SignalView

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/signal_generator/tone_signal.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kRate = 48000;
const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45,
                                          0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x7E};

struct Child {
  pid_t pid;
  int input;   // its standard input
  int output;  // its standard output
};

Child Start(const std::string& program, const std::string& folder) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (const int end : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, end);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const char* const argv[] = {program.c_str(), "--listen", "-", "--json", nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                  environ) != 0) {
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  return {pid, in[1], out[0]};
}

// `minutes` of frames, as raw samples, a frame every 0.4 s.
std::vector<std::uint8_t> Samples(double seconds) {
  ToneSignalOptions options;
  options.gapBits = 384;
  options.repetitions = static_cast<int>(seconds / 0.4);
  options.snrDb = 20;
  return EncodeRawS32(GenerateToneSignal(kFrame, options));
}

void WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = write(fd, data, size);
    if (wrote <= 0) std::exit(1);
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
}

// All of the samples as fast as the program takes them, in SoX's pieces;
// the CPU seconds it used and its peak memory.
void Throughput(const std::string& program, double seconds) {
  const std::string folder = std::filesystem::temp_directory_path() / "listen_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::vector<std::uint8_t> minute = Samples(60);
  Child child = Start(program, folder);
  std::thread drain([&child] {
    char buffer[65536];
    while (read(child.output, buffer, sizeof buffer) > 0) {
    }
  });
  for (double done = 0; done < seconds; done += 60) {
    for (std::size_t at = 0; at < minute.size(); at += 4096) {
      WriteAll(child.input, minute.data() + at, std::min<std::size_t>(4096, minute.size() - at));
    }
  }
  close(child.input);
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  drain.join();
  close(child.output);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  std::printf("%5.0f s of audio: %.2f s of CPU, %.2f %% of one core in real time, peak %ld KB\n",
              seconds, cpu, 100 * cpu / seconds, usage.ru_maxrss);
  std::filesystem::remove_all(folder);
}

// The samples in real time; for each frame, from the moment the piece
// with its END went in to the moment its line came out.
void Latency(const std::string& program, double seconds) {
  const std::string folder = std::filesystem::temp_directory_path() / "listen_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::vector<std::uint8_t> samples = Samples(seconds);
  constexpr std::size_t kPiece = 1024;
  const std::size_t pieces = (samples.size() / 4 + kPiece - 1) / kPiece;
  std::vector<std::atomic<Clock::time_point>> written(pieces);
  Child child = Start(program, folder);
  std::vector<double> latencies;
  std::thread reader([&] {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(child.output, buffer, sizeof buffer)) > 0;) {
      const Clock::time_point now = Clock::now();
      text.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
        const std::string line = text.substr(0, end);
        const std::size_t at = line.find("\"start_s\": ");
        if (at == std::string::npos) continue;
        // The sampling instant of END's last bit: the frame's bytes, then
        // the first seven bits of 7E, which hold its six 1 bits.
        const double startS = std::atof(line.c_str() + at + 11);
        const double length = std::atof(line.c_str() + line.find("\"length\": ") + 10);
        const auto last = static_cast<std::size_t>(startS * kRate + (8 * length + 6) * 40);
        if (last / kPiece >= pieces) continue;  // cut off by the end
        // The reckoning may be a few samples late; a line never comes
        // before its END went in, so the piece is the last one written.
        std::size_t piece = last / kPiece;
        while (piece > 0 && written[piece].load() == Clock::time_point{}) --piece;
        latencies.push_back(
            std::chrono::duration<double, std::milli>(now - written[piece].load()).count());
      }
    }
  });
  const Clock::time_point start = Clock::now();
  for (std::size_t piece = 0; piece < pieces; ++piece) {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(
                                                  static_cast<double>((piece + 1) * kPiece) / kRate)));
    written[piece] = Clock::now();
    const std::size_t from = piece * kPiece * 4;
    WriteAll(child.input, samples.data() + from, std::min(kPiece * 4, samples.size() - from));
  }
  close(child.input);
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  reader.join();
  close(child.output);
  std::sort(latencies.begin(), latencies.end());
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  if (latencies.empty()) {
    std::printf("no frames\n");
    return;
  }
  std::printf("%zu frames in %.0f s in real time: END to its line median %.2f ms, 99th %.2f ms, "
              "most %.2f ms; %.2f %% of one core\n",
              latencies.size(), seconds, latencies[latencies.size() / 2],
              latencies[latencies.size() * 99 / 100], latencies.back(), 100 * cpu / seconds);
  std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: listen_bench PATH/TO/SignalView\n");
    return 2;
  }
  const std::string program = std::filesystem::absolute(argv[1]).string();
  Throughput(program, 600);
  Throughput(program, 3600);
  Throughput(program, 3 * 3600);
  Latency(program, 30);
  return 0;
}
