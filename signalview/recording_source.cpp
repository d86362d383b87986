#include "recording_source.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "host.h"

std::vector<std::string> SoxArguments(const std::string& recording, const std::string& target) {
  // A name that begins with "-" would read as an option: "./" keeps it a file.
  const std::string input =
      !recording.empty() && recording[0] == '-' ? "./" + recording : recording;
  return {input, "-t", "raw", "-c1", "-r48000",        "-L",
          "-S",  "-b", "32",  "-e",  "signed-integer", target};
}

RecordingSource::~RecordingSource() {
  if (!privateFolder_.empty()) host::RemovePrivateFolder(privateFolder_);
}

bool RecordingSource::Open(const std::string& recording, bool raw,
                           const std::function<void(double)>& progress, std::string* message) {
  raw_ = raw;
  std::error_code error;
  if (!std::filesystem::is_regular_file(recording, error)) {
    *message = "cannot read " + recording + ": no such file";
    return false;
  }
  if (raw) {
    if (samples_.Open(recording)) return true;
    *message = "cannot read " + recording;
    return false;
  }
  privateFolder_ = host::MakePrivateFolder();
  if (privateFolder_.empty()) {
    *message = "cannot make a temporary folder for the converted samples";
    return false;
  }
  const std::string target = privateFolder_ + "/samples.raw";
  std::string soxMessage;
  if (!host::RunSox(SoxArguments(recording, target), progress, &soxMessage)) {
    *message = "cannot read " + recording + " with SoX" +
               (soxMessage.empty() ? std::string() : ": " + soxMessage);
    return false;
  }
  if (samples_.Open(target)) return true;
  *message = "cannot read the samples that SoX wrote";
  return false;
}
