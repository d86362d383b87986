#pragma once

#include <string>
#include <vector>

// Open Recent: the recordings opened last, the latest first.
struct RecentRecording {
  std::string path;  // absolute
  bool raw = false;
};

constexpr std::size_t kRecentRecordings = 8;

// `recent` with `opened` at the top, once (a path opened before moves up),
// and no more than kRecentRecordings of them.
std::vector<RecentRecording> WithOpened(const std::vector<RecentRecording>& recent,
                                        const RecentRecording& opened);

// The entry as the menu shows it.
std::string RecentText(const RecentRecording& recording);
