// The log, the start-up lines and the two ways of choosing a recording.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/core/add_text.h"
#include "tests/shell/core/fake_window.h"
#include "shell/core/form1_context.h"
#include "shell/core/form1_handlers.h"
#include "tests/support/temp_folder.h"

using ::testing::ElementsAre;

namespace {

const std::string kRule(64, '=');

TEST(StartUp, TitleAndRuleOpenTheLog) {
  FakeWindow window;
  Form1Context form(window, {});
  Form1_Load(form);
  EXPECT_THAT(window.log.Lines(),
              ElementsAre("black: Tarnwick Rel. Jun 16, 2008", "black: " + kRule, "", ""));
  EXPECT_EQ(window.log.SelStart(), static_cast<std::int32_t>(window.log.Text().size()));
}

TEST(AddText, AppendsColouredLinesWithEachBreakOneCharacter) {
  FakeRichTextBox log;
  AddText(log, u"<b>one</b> &amp;\r\n", kBlue);
  AddText(log, u"two\r\n\r\n", kRed);
  AddText(log, u"three", kBlack);
  EXPECT_THAT(log.Lines(), ElementsAre("blue: <b>one</b> &amp;", "red: two", "", "black: three"));
  EXPECT_EQ(log.SelStart(), 17 + 5 + 5);
  EXPECT_EQ(log.SelLength(), 0);
}

// Text after the insertion point stays behind the new text, in its own
// colour, and the insertion point ends right behind the new text.
TEST(AddText, InsertsAtTheInsertionPoint) {
  FakeRichTextBox log;
  AddText(log, u"AB", kBlack);
  log.SetSelStart(1);
  AddText(log, u"x\r\ny\r\n", kBlue);
  AddText(log, u"z", kRed);
  EXPECT_EQ(U8(log.Text()), "Ax\ny\nzB");
  EXPECT_THAT(log.Runs(), ElementsAre("A/black", "x\ny\n/blue", "z/red", "B/black"));
  EXPECT_EQ(log.SelStart(), 6);
}

TEST(AddText, KeepsTheUsersSelection) {
  FakeRichTextBox log;
  AddText(log, u"alpha beta", kBlack);
  log.Select(10, 6);  // "beta", selected backwards
  AddText(log, u"new ", kRed);
  EXPECT_EQ(U8(log.Text()), "alpha new beta");
  EXPECT_THAT(log.Runs(), ElementsAre("alpha /black", "new /red", "beta/black"));
  EXPECT_EQ(log.SelStart(), 10);
  EXPECT_EQ(log.SelLength(), 0);
}

TEST(AddText, EmptyTextChangesNothing) {
  FakeRichTextBox log;
  AddText(log, u"one\r\ntwo", kBlue);
  log.Select(2, 4);
  AddText(log, u"", kRed);
  EXPECT_THAT(log.Runs(), ElementsAre("one\ntwo/blue"));
  EXPECT_EQ(log.SelStart(), 2);
  EXPECT_EQ(log.SelLength(), 0);
}

struct DropCase {
  const char* name;
  std::vector<std::string> dropped;
  std::string chosen;
};

const DropCase kDropCases[] = {
    {"no names", {}, ""},
    {"lower case", {"/r/a.wav"}, "/r/a.wav"},
    {"upper case", {"/r/a.WAV"}, "/r/a.WAV"},
    {"mixed case", {"/r/a.Wav"}, "/r/a.Wav"},
    {"no dot", {"/r/recordwav"}, "/r/recordwav"},
    {"blanks and umlauts",
     {"/r/\xc3\x9c"
      "ber tragung.wav"},
     "/r/\xc3\x9c"
     "ber tragung.wav"},
    {"mp3", {"/r/a.mp3"}, ""},
    {"wave", {"/r/a.wave"}, ""},
    {"shorter than three", {"av"}, ""},
    {"first of three counts", {"/r/a.wav", "/r/b.txt", "/r/c.mp3"}, "/r/a.wav"},
    {"later ones do not", {"/r/a.txt", "/r/b.wav", "/r/c.wav"}, ""},
};

TEST(Drop, OnlyAFirstNameEndingInWavCounts) {
  for (const DropCase& drop : kDropCases) {
    std::vector<std::u16string> names;
    for (const std::string& name : drop.dropped) names.push_back(U16(name));
    EXPECT_EQ(U8(DroppedWavFile(names)), drop.chosen) << drop.name;
  }
}

TEST(Drop, IgnoredNamesLeaveEverythingAsItWas) {
  FakeWindow window;
  Form1Context form(window, {});
  Form1_Load(form);
  form.selectedFile = u"/r/earlier.wav";
  const std::vector<std::string> log = window.log.Lines();
  RichTextBox1_OLEDragDrop(form, {u"/r/a.mp3", u"/r/b.wav"});
  Text2_OLEDragDrop(form, {});
  EXPECT_EQ(window.log.Lines(), log);
  EXPECT_EQ(U8(form.selectedFile), "/r/earlier.wav");
}

TEST(Open, CancelledStartsNothing) {
  FakeWindow window;
  Form1Context form(window, {});
  form.selectedFile = u"/r/earlier.wav";
  Form1_Load(form);
  const std::vector<std::string> log = window.log.Lines();
  MenuFileOpen_Click(form);
  EXPECT_EQ(window.dialog.shown, 1);
  EXPECT_EQ(U8(window.dialog.shownFileName), "");
  EXPECT_EQ(U8(window.dialog.shownFilter),
            "WAV Files (WAV Files (*.wav)|*.wav|All Files (*.*)|*.*");
  EXPECT_EQ(window.dialog.shownFilterIndex, 1);
  EXPECT_EQ(U8(form.selectedFile), "");
  EXPECT_EQ(window.log.Lines(), log);
}

// Whatever the dialog gives is run, whatever its extension; with no
// programs to be found every step fails and the run still goes through.
TEST(Open, RunsTheChosenFile) {
  WorkFolder work;
  FakeWindow window;
  Form1Context form(window, {});
  window.dialog.answer = u"/r/notes.txt";
  MenuFileOpen_Click(form);
  EXPECT_EQ(U8(form.selectedFile), "/r/notes.txt");
  EXPECT_THAT(
      window.log.Lines(),
      ElementsAre("blue: open /r/notes.txt", "blue: sox is processing ... please wait",
                  "red: error open file...", "blue: ready ...",
                  "blue: demodulator is processing ...", "red: error open file...",
                  "blue: ready ...", "blue: decoder_demo is processing ...",
                  "red: error open file...", "blue: ready ...", "red: error open file...", ""));
}

// The names on the command line follow the drop rule: the first counts, and
// only when it ends in "wav".
TEST(CommandLine, TheFirstNameRunsAsADropWould) {
  WorkFolder work;
  FakeWindow window;
  Form1Context form(window, {});
  Form1_Load(form);
  const std::vector<std::string> startUp = window.log.Lines();
  Form1_CommandLine(form, {u"/r/notes.txt", u"/r/b.wav"});
  Form1_CommandLine(form, {});
  EXPECT_EQ(window.log.Lines(), startUp);
  EXPECT_EQ(U8(form.selectedFile), "");
  Form1_CommandLine(form, {u"/r/rec.WAV", u"/r/other.wav"});
  EXPECT_EQ(U8(form.selectedFile), "/r/rec.WAV");
  ASSERT_FALSE(window.log.Lines().empty());
  EXPECT_EQ(window.log.Lines().front(), "blue: open /r/rec.WAV");
  EXPECT_FALSE(form.runInProgress);
}

TEST(Exit, EndsTheProgram) {
  FakeWindow window;
  Form1Context form(window, {});
  MenuFileExit_Click(form);
  EXPECT_EQ(window.exits, 1);
  EXPECT_TRUE(form.windowClosed);
}

}  // namespace
