#include "signalview/window/recent_recordings.h"

std::vector<RecentRecording> WithOpened(const std::vector<RecentRecording>& recent,
                                        const RecentRecording& opened) {
  std::vector<RecentRecording> entries{opened};
  for (const RecentRecording& earlier : recent) {
    if (earlier.path != opened.path && entries.size() < kRecentRecordings) entries.push_back(earlier);
  }
  return entries;
}

std::string RecentText(const RecentRecording& recording) {
  return recording.raw ? recording.path + " (raw)" : recording.path;
}
