// Stands in for SoX in the Windows tests: with the command line that
// Brannock builds,
//
//   sox.exe --no-glob RECORDING -t raw -c1 -r48000 -L -S -b 32 -e signed-integer temp.wav
//
// it reads RECORDING, which must be a 16-bit PCM WAV file of one channel at
// 48 kHz, and writes its samples to temp.wav as headerless signed 32-bit
// little-endian values. Anything else ends with a message and exit code 2,
// writing nothing.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const wchar_t* const kOptions[] = {L"-t", L"raw", L"-c1", L"-r48000",        L"-L",      L"-S",
                                   L"-b", L"32",  L"-e",  L"signed-integer", L"temp.wav"};
constexpr int kOptionCount = sizeof kOptions / sizeof kOptions[0];

int Fail(const char* why) {
  std::fprintf(stderr, "sox stand-in: %s\n", why);
  return 2;
}

bool ReadWhole(const wchar_t* path, Bytes* bytes) {
  std::FILE* const file = _wfopen(path, L"rb");
  if (file == nullptr) return false;
  std::uint8_t chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes->insert(bytes->end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

std::uint32_t Le(const Bytes& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

bool IsTag(const Bytes& bytes, std::size_t at, const char* tag) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// The samples of the data chunk, or false when the file is not a WAV file
// of the one kind this stand-in reads.
bool Samples(const Bytes& wav, Bytes* samples) {
  if (wav.size() < 12 || !IsTag(wav, 0, "RIFF") || !IsTag(wav, 8, "WAVE")) return false;
  bool formatSeen = false;
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const std::size_t size = Le(wav, at + 4, 4);
    const std::size_t body = at + 8;
    if (size > wav.size() - body) return false;
    if (IsTag(wav, at, "fmt ")) {
      if (size < 16 || Le(wav, body, 2) != 1 || Le(wav, body + 2, 2) != 1 ||
          Le(wav, body + 4, 4) != 48000 || Le(wav, body + 14, 2) != 16) {
        return false;
      }
      formatSeen = true;
    } else if (IsTag(wav, at, "data")) {
      if (!formatSeen || size % 2 != 0) return false;
      samples->assign(wav.begin() + static_cast<std::ptrdiff_t>(body),
                      wav.begin() + static_cast<std::ptrdiff_t>(body + size));
      return true;
    }
    at = body + size + size % 2;  // chunks are padded to an even size
  }
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 + kOptionCount || std::wcscmp(argv[1], L"--no-glob") != 0) {
    return Fail("unexpected command line");
  }
  for (int i = 0; i < kOptionCount; ++i) {
    if (std::wcscmp(argv[3 + i], kOptions[i]) != 0) return Fail("unexpected command line");
  }
  Bytes wav;
  if (!ReadWhole(argv[2], &wav)) return Fail("cannot read the recording");
  Bytes samples;
  if (!Samples(wav, &samples)) return Fail("not a 16-bit PCM WAV file of one channel at 48 kHz");
  Bytes raw;
  raw.reserve(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    // The 16-bit sample becomes the upper half of the 32-bit one.
    raw.insert(raw.end(), {0, 0, samples[i], samples[i + 1]});
  }
  std::FILE* const file = _wfopen(kOptions[kOptionCount - 1], L"wb");
  if (file == nullptr) return Fail("cannot create temp.wav");
  const bool written = std::fwrite(raw.data(), 1, raw.size(), file) == raw.size();
  if (std::fclose(file) != 0 || !written) return Fail("cannot write temp.wav");
  return 0;
}
