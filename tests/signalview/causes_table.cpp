// Prints the table of causes against recordings: for every family, strength
// and seed the hints named, the frames as the recording is, and what
// --repair makes of it. --hour adds the hour with a few bursts.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/signalview/recording_families.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

struct FrameTally {
  int ended = 0;
  int confident = 0;
};

// From --summary's "Frames: N (C confident, D doubtful, X cut off)".
FrameTally Tally(const std::string& summary) {
  FrameTally tally;
  const std::size_t at = summary.find("\nFrames: ");
  if (at == std::string::npos) return tally;
  int all = 0;
  int doubtful = 0;
  int cut = 0;
  if (std::sscanf(summary.c_str() + at, "\nFrames: %d (%d confident, %d doubtful, %d cut off)",
                  &all, &tally.confident, &doubtful, &cut) == 4) {
    tally.ended = all - cut;
  }
  return tally;
}

std::string Joined(const std::vector<std::string>& codes) {
  std::string text;
  for (const std::string& code : codes) text += (text.empty() ? "" : ",") + code;
  return text.empty() ? "-" : text;
}

std::string Summary(const std::string& path, bool raw) {
  std::vector<std::string> arguments = {SIGNALVIEW_PATH, "--summary", path};
  if (raw) arguments.insert(arguments.begin() + 1, "--raw");
  return RunProgram(arguments).output;
}

// The chosen candidate's steps and confident frames from --repair's table,
// whose rows hold the name (36 columns from the fifth), then the END,
// confident, CUT and eye figures and the steps.
std::string Repair(const std::string& path, bool raw, const std::string& folder,
                   FrameTally* after) {
  const std::string repaired = folder + "/repaired.wav";
  std::vector<std::string> arguments = {SIGNALVIEW_PATH, "--repair", repaired, path};
  if (raw) arguments.insert(arguments.begin() + 1, "--raw");
  const ProgramResult result = RunProgram(arguments);
  const std::size_t chosen = result.output.find("\n =>");
  if (result.exitCode != 0 || chosen == std::string::npos) return "-";
  const std::string line =
      result.output.substr(chosen + 1, result.output.find('\n', chosen + 1) - chosen - 1);
  int ended = 0;
  int confident = 0;
  int cut = 0;
  int eye = 0;
  int used = 0;
  if (line.size() < 42 ||
      std::sscanf(line.c_str() + 42, "%d %d %d %d %n", &ended, &confident, &cut, &eye, &used) < 4) {
    return "?";
  }
  after->ended = ended;
  after->confident = confident;
  return line.substr(42 + static_cast<std::size_t>(used));
}

void PrintRow(const std::string& family, const std::string& expected, const std::string& path,
              bool raw, const std::string& folder) {
  const std::string summary = Summary(path, raw);
  const FrameTally before = Tally(summary);
  FrameTally after = before;
  const std::string steps = Repair(path, raw, folder, &after);
  std::printf("| %s | %s | %s | %d (%d) | %d | %s |\n", family.c_str(), expected.c_str(),
              Joined(SummaryHintCodes(summary)).c_str(), before.ended, before.confident,
              after.confident, steps.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const bool hour = argc > 1 && std::strcmp(argv[1], "--hour") == 0;
  std::printf(
      "| recording | cause | named | END frames before (confident) | confident after repair | "
      "chosen steps |\n|---|---|---|---|---|---|\n");
  for (const Family& family : RecordingFamilies()) {
    for (std::size_t strength = 0; strength < 2; ++strength) {
      for (const int seed : kFamilySeeds) {
        TempFolder folder;
        std::string error;
        const MadeRecording made = MakeFamilyRecording(family, strength, seed, folder.path(),
                                                       TONEGEN_PATH, SOX_PATH, &error);
        const std::string name =
            family.name + " " + std::to_string(strength + 1) + "/" + std::to_string(seed);
        if (made.path.empty()) {
          std::printf("| %s | %s | %s |\n", name.c_str(), family.cause.c_str(), error.c_str());
          continue;
        }
        PrintRow(name + (family.open.empty() ? "" : " (open)"),
                 family.cause.empty() ? "(control)" : family.cause, made.path, made.raw,
                 folder.path());
      }
    }
  }
  if (hour) {
    TempFolder folder;
    std::string error;
    const std::string path = MakeHourWithBursts(folder.path(), TONEGEN_PATH, SOX_PATH, &error);
    if (path.empty()) {
      std::printf("| an hour with a few bursts | (control) | %s |\n", error.c_str());
    } else {
      PrintRow("an hour with a few bursts", "(control)", path, false, folder.path());
    }
  }
  return 0;
}
