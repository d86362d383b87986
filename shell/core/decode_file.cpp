#include "shell/core/decode_file.h"

#include "common/sox_arguments.h"
#include "shell/core/add_text.h"
#include "shell/core/beacon_file.h"
#include "common/command_line.h"
#include "shell/core/display_line.h"
#include "shell/core/form1_context.h"
#include "shell/core/shell_x.h"
#include "common/text_encoding.h"
#include "shell/core/working_files.h"

namespace {

// Written by SoX, the demodulator and the decoder, in the current folder.
const std::u16string kWorkingFiles[] = {u"temp.wav", u"raw_beacon_data.bin", u"beacon.txt"};

void Log(Form1Context& form, const std::u16string& text, TColor colour) {
  AddText(form.window.RichTextBox1(), text + u"\r\n", colour);
}

void LogStepFailure(Form1Context& form) { Log(form, u"error open file...", kRed); }

// Each argument quoted so that it reaches SoX as one whatever it holds; the
// recording is the only one that may need it.
std::u16string SoxCommandLine(const std::u16string& recording) {
  std::string line = "sox.exe";
  for (const std::string& argument : SoxArguments(Utf8(recording), "temp.wav")) {
    line += ' ' + QuoteArgument(argument);
  }
  return Utf16(line);
}

// One program of the chain, announced and followed by "ready ...", and by
// one red line with the step's name and the reason where the program
// failed (ended by a signal, or with an error exit of its own): a failed
// step must not look like a recording without frames. False when the
// window closed during the wait: the run must stop there.
bool RunProgram(Form1Context& form, const std::u16string& step,
                const std::u16string& announcement, const std::u16string& commandLine,
                process::ConsoleUse console) {
  Log(form, announcement, kBlue);
  std::string failure;
  const std::optional<std::int32_t> exitCode =
      ShellX(commandLine, kNormalFocus, console, true, form.window, form.programFolders,
             form.windowClosed, &failure);
  if (form.windowClosed) return false;
  if (!exitCode) LogStepFailure(form);
  Log(form, u"ready ...", kBlue);
  if (!failure.empty()) Log(form, step + u": " + Utf16(failure), kRed);
  return true;
}

// The display lines go in at the result box's insertion point in one
// insertion, which is the same as inserting them one after another there,
// and keeps a long file from laying out the box once per line.
void ShowBeaconLines(Form1Context& form) {
  BeaconFile beacon;
  if (!beacon.Open("beacon.txt")) {
    LogStepFailure(form);
    return;
  }
  std::u16string displayLines;
  while (!beacon.AtEnd()) {
    if (!beacon.ReadLine(&form.beaconLine)) LogStepFailure(form);
    displayLines += BuildDisplayLine(form.beaconLine);
  }
  beacon.Close();
  if (!displayLines.empty()) form.window.Text2().SetSelText(displayLines);
}

// What an earlier run left goes before this one starts, so that a step that
// fails leaves nothing the next one could take for this recording's. False,
// with nothing changed, when the recording is itself one of the working
// files (SoX would write over what it reads) or one of them cannot be
// removed.
bool ClearWorkingFiles(const std::u16string& recording) {
  for (const std::u16string& name : kWorkingFiles) {
    if (working_files::SameFile(recording, name) || !working_files::CanRemove(name)) return false;
  }
  for (const std::u16string& name : kWorkingFiles) {
    if (!working_files::Remove(name)) return false;
  }
  return true;
}

void RunChain(Form1Context& form) {
  form.window.RichTextBox1().SetText(u"");
  form.window.Text2().SetText(u"");
  Log(form, u"open " + form.selectedFile, kBlue);
  // Held from the removal of the working files to the reading of
  // beacon.txt: another window's run in this folder must not mix its files
  // with this one's.
  const working_files::FolderLock folder;
  if (!folder.held() || !ClearWorkingFiles(form.selectedFile)) {
    LogStepFailure(form);
    return;
  }
  // Only the demodulator waits for the user, for Enter on its console.
  using process::ConsoleUse;
  if (!RunProgram(form, u"sox", u"sox is processing ... please wait",
                  SoxCommandLine(form.selectedFile), ConsoleUse::kMessages) ||
      !RunProgram(form, u"demodulator", u"demodulator is processing ...",
                  u"Demodulator.exe temp.wav raw_beacon_data.bin", ConsoleUse::kDialogue) ||
      !RunProgram(form, u"decoder_demo", u"decoder_demo is processing ...", u"decoder_demo.exe",
                  ConsoleUse::kMessages)) {
    return;
  }
  ShowBeaconLines(form);
}

}  // namespace

void Decode_File(Form1Context& form) {
  form.runInProgress = true;
  RunChain(form);
  form.runInProgress = false;
}
