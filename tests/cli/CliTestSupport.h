#pragma once
// What every test of the command-line programs shares: a folder of its own, running a program the way a script
// does, and a keyboard simulator on sockets inside that folder. CTest runs two tests at once, so nothing here uses
// a fixed path: everything a test makes lives in its own folder or in pipes.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace zarvo::clitest {

// The tests' shared folder and file helpers, under the names the command line's tests use.
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// True for anything at the path, a dangling symbolic link or a socket included.
bool Exists(const std::string& path);

struct RunResult {
  int exitCode = -1;  // -1 when the program did not end by itself (a signal, or stopped after the time bound)
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string input;                     // given on standard input, which is closed afterwards
  std::vector<std::string> environment;  // "NAME=value" entries added to (or replacing in) the test's environment
  std::string workingDirectory;          // empty: the test's own
};

// Runs `program` without a shell, so every argument byte arrives as it is. Standard output and standard error are
// read through pipes, never through files. A program still running after a minute is killed and the test fails,
// instead of hanging until CTest's time-out.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options = {});
RunResult RunCli(const std::vector<std::string>& args, const RunOptions& options = {});

// A program left running while the test does something else (sends it a signal, runs another one beside it). Its
// output goes to files in `folder`; standard input is empty. Killed when it goes unless Wait() saw it end.
class Background {
 public:
  Background(const TempFolder& folder, const std::string& program, const std::vector<std::string>& args,
             const RunOptions& options = {});
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  void Signal(int signal) const;
  // Waits for its end (a minute at most, then it is killed and the test fails). exitCode -1 when a signal ended it.
  RunResult Wait();

 private:
  pid_t pid_ = -1;
  std::string outPath_, errPath_;
};

// Waits, `seconds` at most, until `done` says yes; false when it never did.
bool WaitFor(const std::function<bool()>& done, int seconds = 10);
// The number before `what` in a counts line of zarvo-kbsim ("64 package read attempts"); -1 when there is none.
int CountOf(const std::string& counts, const std::string& what);

// Arguments joined as <a><b>, for SCOPED_TRACE.
std::string Joined(const std::vector<std::string>& args);

// A template that passes the checks: 176 empty keys, delay 2, the signature.
std::string SoundTemplate();
// A sound template whose key area differs with `step` in every package (62 of 64): every 11th byte of the key area
// ends a key.
std::string KeyAreaTemplate(int step);

#ifdef ZARVO_KBSIM_PATH
// zarvo-kbsim serving both links on sockets in the given folder.
class Simulator {
 public:
  explicit Simulator(const TempFolder& folder);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Starts it with extra options (and --save to SavedPath()) and waits until both sockets serve. Returns false, with
  // a test failure, when it does not come up.
  bool Start(const std::vector<std::string>& options = {});
  // SIGTERM, then checks it ended cleanly and removed its sockets.
  void Stop();

  // The environment that points zarvo-cli at this simulator, for RunOptions::environment.
  std::vector<std::string> Environment() const;
  // What zarvo-kbsim printed so far; after Stop() it ends with what the host asked for.
  std::string Log() const { return ReadBytes(errPath_); }
  // Where the simulator writes its memory after each completed write transfer.
  const std::string& SavedPath() const { return savedPath_; }
  const std::string& HidPath() const { return hidPath_; }
  const std::string& KbportPath() const { return kbportPath_; }

 private:
  std::string hidPath_, kbportPath_, savedPath_, errPath_;
  pid_t pid_ = -1;
};

// A bench of simulated USB keyboards (zarvo-kbsim --usb-devices) in a folder of its own.
struct Bench {
  TempFolder folder;
  Simulator simulator{folder};
  // Runs zarvo-cli against this bench's simulator.
  RunOptions Options() const;
  // The device path of keyboard `number` (1 is the first).
  std::string Keyboard(int number) const;
  // Where the simulator keeps keyboard `number`'s memory.
  std::string Memory(int number) const;
};
#endif

}  // namespace zarvo::clitest
