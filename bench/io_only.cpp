// The I/O of a Demodulator run and nothing else: the same opens, 1024-byte
// reads, progress lines and console pieces, and FRAME_BYTES one-byte writes
// spread evenly over the blocks, but no signal processing. Its time is
// what the Demodulator could at best take.
//
// Usage: io_only SOURCE TARGET FRAME_BYTES

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_only SOURCE TARGET FRAME_BYTES\n");
    return 2;
  }
  const int source = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (source < 0 || fstat(source, &info) != 0 || flock(source, LOCK_EX | LOCK_NB) != 0) return 1;
  posix_fadvise(source, 0, 0, POSIX_FADV_SEQUENTIAL);
  const int target = open(argv[2], O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (target < 0 || flock(target, LOCK_EX | LOCK_NB) != 0 || ftruncate(target, 0) != 0) return 1;
  static char piece[64 * 1024];
  if (S_ISREG(info.st_mode)) std::setvbuf(stdout, piece, _IOFBF, sizeof piece);

  const std::uint64_t frameBytes = std::strtoull(argv[3], nullptr, 10);
  const std::uint64_t blocks = (static_cast<std::uint64_t>(info.st_size) + 1023) / 1024;
  std::uint8_t block[1024];
  std::uint64_t blockNumber = 0;
  std::uint64_t total = 0;
  std::uint64_t written = 0;
  for (;;) {
    const ssize_t got = read(source, block, sizeof block);
    if (got <= 0) break;
    total += static_cast<std::uint64_t>(got);
    ++blockNumber;
    std::printf("%4llu. Block: %4u Bytes (gesamt %6llu Bytes)\r\n",
                static_cast<unsigned long long>(blockNumber), static_cast<unsigned>(got),
                static_cast<unsigned long long>(total));
    for (const std::uint64_t due = frameBytes * blockNumber / blocks; written < due; ++written) {
      if (write(target, &block[written % 1024], 1) != 1) return 1;
    }
  }
  close(source);
  close(target);
  std::fputs("\r\nZum Beenden Taste <ENTER> druecken!\r\n", stdout);
  std::fflush(stdout);
  std::getchar();
  return 0;
}
