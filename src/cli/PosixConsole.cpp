#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "Console.h"

namespace zarvo::cli {

// The arguments arrive as the bytes the shell passed, UTF-8 on any current system, and the streams are binary.
std::vector<std::string> PrepareConsole(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

namespace {
std::atomic<bool> stopRequested{false};
}  // namespace

// The signals are taken by one thread of their own with sigwait: no transfer's system call is ever interrupted by
// them, so the package in flight goes through whole. Blocked here, before any worker starts, they stay blocked in
// every thread the program makes afterwards.
void CatchStopRequests() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A closed terminal or a dropped SSH session: the run is stopped as Ctrl-C stops it, not killed mid-package.
  sigaddset(&signals, SIGHUP);
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
  std::thread([signals] {
    for (;;) {
      int received = 0;
      if (sigwait(&signals, &received) != 0) continue;
      if (stopRequested.exchange(true)) std::_Exit(kExitStopped);
    }
  }).detach();
}

bool StopRequested() { return stopRequested.load(); }

}  // namespace zarvo::cli
#endif
