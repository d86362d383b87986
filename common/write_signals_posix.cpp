#include <signal.h>

#include "common/write_signals.h"

namespace {

constexpr int kWriteSignals[] = {SIGXFSZ, SIGPIPE};

}  // namespace

void FailWritesInsteadOfSignals() {
  for (const int signal : kWriteSignals) ::signal(signal, SIG_IGN);
}

void InitChildSignalDefaults(posix_spawnattr_t* attributes) {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kWriteSignals) sigaddset(&signals, signal);
  posix_spawnattr_init(attributes);
  posix_spawnattr_setsigdefault(attributes, &signals);
  posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGDEF);
}
