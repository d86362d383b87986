#include <signal.h>

#include "demodulator/program/demodulator.h"

int main(int argc, char** argv) {
  // A file-size limit or a console that nobody reads makes a write fail
  // instead of ending the process: the lost frame bytes are reported, lost
  // console text is dropped, and the run goes on to its end.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  return RunDemodulator(argc, argv);
}
