#include "common/sox_arguments.h"

std::vector<std::string> SoxArguments(const std::string& recording, const std::string& target) {
  return {"--no-glob", recording,        "-t",  "raw", "-c1", "-r48000", "-L", "-S", "-b", "32",
          "-e",        "signed-integer", target};
}
