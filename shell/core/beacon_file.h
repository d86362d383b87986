#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// beacon.txt, read line by line from the start. A line ends in CR LF, LF or
// CR, or at the end of the file. Every byte is one character (Latin-1), so
// columns count bytes whatever the file holds.
class BeaconFile {
 public:
  BeaconFile() = default;
  BeaconFile(const BeaconFile&) = delete;
  BeaconFile& operator=(const BeaconFile&) = delete;
  ~BeaconFile() { Close(); }

  // Opens the file `name` (a name without folder, in the current folder)
  // for reading. False when it cannot be opened.
  bool Open(const char* name);

  bool AtEnd();

  // The next line, without its line end. False when reading failed; the
  // file then counts as ended, since a failed read would fail again.
  bool ReadLine(std::u16string* line);

  void Close();

 private:
  // Fills the buffer when it is used up; false at the end or on failure.
  bool HaveBytes();

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  bool failureReported_ = false;
};
