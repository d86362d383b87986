// The table of causes against recordings: every family of recordings gets
// its cause named, at both strengths and with both seeds, and no family gets
// a cause that is not there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

#include "tests/signalview/recording_families.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

using Case = std::tuple<std::size_t, std::size_t, int>;  // family, strength, seed

class CausesTable : public testing::TestWithParam<Case> {};

TEST_P(CausesTable, CauseNamedWhereItIsAndNowhereElse) {
  const auto [index, strength, seed] = GetParam();
  const Family& family = RecordingFamilies()[index];
  if (!family.open.empty()) GTEST_SKIP() << "still open: " << family.open;
  TempFolder folder;
  std::string error;
  const MadeRecording made =
      MakeFamilyRecording(family, strength, seed, folder.path(), TONEGEN_PATH, SOX_PATH, &error);
  ASSERT_FALSE(made.path.empty()) << error;
  std::vector<std::string> arguments = {SIGNALVIEW_PATH, "--summary", made.path};
  if (made.raw) arguments.insert(arguments.begin() + 1, "--raw");
  const ProgramResult result = RunProgram(arguments);
  ASSERT_EQ(result.exitCode, 0);
  const std::vector<std::string> codes = SummaryHintCodes(result.output);
  if (!family.cause.empty()) {
    EXPECT_NE(std::find(codes.begin(), codes.end(), family.cause), codes.end()) << result.output;
  }
  for (const std::string& code : codes) {
    const bool allowed = code == family.cause || std::find(family.also.begin(), family.also.end(),
                                                           code) != family.also.end();
    EXPECT_TRUE(allowed) << code << "\n" << result.output;
  }
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  const auto [index, strength, seed] = info.param;
  std::string name = RecordingFamilies()[index].name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_strength" + std::to_string(strength) + "_seed" + std::to_string(seed);
}

INSTANTIATE_TEST_SUITE_P(
    Families, CausesTable,
    testing::Combine(testing::Range<std::size_t>(0, RecordingFamilies().size()),
                     testing::Values<std::size_t>(0, 1), testing::ValuesIn(kFamilySeeds)),
    CaseName);

}  // namespace
