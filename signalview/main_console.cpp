#include "common/standard_streams.h"
#include "signalview/console_modes.h"

// SignalView built without Qt: the console modes alone.
int main(int argc, char** argv) {
  OpenStandardStreams();
  const int status = signalview::Run(argc, argv, signalview::WithoutWindow);
  // Output that was lost outweighs every other outcome.
  return CloseStandardOutput("SignalView") ? status : signalview::kCannotWrite;
}
