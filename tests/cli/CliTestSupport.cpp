/*
 * Helpers that start programs with posix_spawn and hand back their exit code and output.
 * RunProgram writes the input and drains both output pipes in one poll loop bounded by kRunBound,
 * so a program that fills its output pipe while input is still coming cannot deadlock the test.
 * Background sends output to numbered files and reads them back in Wait. Simulator starts
 * zarvo-kbsim and waits for its two sockets; Stop checks that they are gone. The argv arrays come
 * from Pointers, so the string vectors they point into must outlive each posix_spawn call.
 */
#include "CliTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace zarvo::clitest {
namespace {

// Far above what any command of these tests needs, even under the sanitizers; only a hang reaches it.
constexpr auto kRunBound = std::chrono::seconds(60);

// Owns both ends of a pipe. O_CLOEXEC keeps the original ends out of the exec'd program, so only
// the dup2 copies on 0, 1 and 2 reach it. Without this, the child would hold its own input's write
// end and never see end of file.
class Pipe {
 public:
  Pipe() {
    // On failure both ends stay -1, so Ok() is false and the closes are no-ops.
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool Ok() const { return fds_[0] >= 0; }
  int Read() const { return fds_[0]; }
  int Write() const { return fds_[1]; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }

 private:
  // Resetting to -1 makes repeated closes harmless. RunProgram closes the input's write end up to
  // three times, and the destructor closes it again.
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fds_[2] = {-1, -1};
};

// For each "NAME=value" change, drops every entry starting with "NAME=" and appends the change.
// Only the first '=' ends the name, so "ZARVO_TEST_EXTRA=x=y" replaces ZARVO_TEST_EXTRA with
// "x=y", and "ZARVO_HID_SIM=" sets an empty value instead of removing the name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('=') + 1);
    std::erase_if(entries, [&](const std::string& entry) { return entry.rfind(name, 0) == 0; });
    entries.push_back(change);
  }
  return entries;
}

// Builds the null-terminated char* array that exec needs. It takes a non-const reference because
// only a non-const string's data() gives char*. The pointers are valid only while `strings` lives
// and is not resized.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Non-blocking ends let one poll wakeup lead to a read or a partial write that never stalls the
// loop.
void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

// lstat does not follow links, so a dangling link still counts as existing.
bool Exists(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string Joined(const std::vector<std::string>& args) {
  std::string joined;
  for (const std::string& arg : args) joined += "<" + arg + ">";
  return joined;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
  RunResult result;
  Pipe in, out, err;
  if (!in.Ok() || !out.Ok() || !err.Ok()) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The dup2 copies do not carry close-on-exec, so they survive the exec while the originals
  // close.
  posix_spawn_file_actions_adddup2(&actions, in.Read(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.Write(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.Write(), STDERR_FILENO);
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  // The test ignores SIGPIPE (below); the program gets the usual behaviour back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // argv[0] is the program path itself, followed by the caller's arguments.
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> environment = EnvironmentWith(options.environment);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> environmentPointers = Pointers(environment);

  // A program that ends without reading all of its input must not end the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argvPointers.data(), environmentPointers.data());
  // The parent must close the child's ends. Otherwise reading stdout never sees end of file,
  // because the parent itself would still hold a write end.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  in.CloseRead();
  out.CloseWrite();
  err.CloseWrite();
  if (spawned != 0) {
    ADD_FAILURE() << "could not start " << program << ": " << std::strerror(spawned);
    return result;
  }

  std::size_t written = 0;
  // With no input, stdin is closed at once, so the child reads end of file. The write end is then
  // -1, and poll ignores negative descriptors.
  if (options.input.empty()) in.CloseWrite();
  SetNonBlocking(out.Read());
  SetNonBlocking(err.Read());
  if (in.Write() >= 0) SetNonBlocking(in.Write());
  const auto deadline = std::chrono::steady_clock::now() + kRunBound;
  bool outOpen = true, errOpen = true, timedOut = false;
  // The loop ends when both output pipes reach end of file, not when the child exits. Any process
  // still holding those pipes keeps it running until the deadline.
  while (outOpen || errOpen) {
    // The remaining time is recomputed on every pass, so EINTR retries and partial reads cannot
    // stretch the overall bound.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    // Finished streams get fd -1, which poll skips, so the array keeps its shape.
    pollfd fds[3] = {{outOpen ? out.Read() : -1, POLLIN, 0},
                     {errOpen ? err.Read() : -1, POLLIN, 0},
                     {in.Write(), POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      break;
    }
    // The references let one loop fill both result strings and clear the right open flag.
    const struct {
      pollfd& fd;
      bool& open;
      std::string& text;
    } readers[] = {{fds[0], outOpen, result.out}, {fds[1], errOpen, result.err}};
    for (const auto& reader : readers) {
      if (reader.fd.fd < 0 || reader.fd.revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(reader.fd.fd, buffer, sizeof buffer);
      if (n > 0) {
        reader.text.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        reader.open = false;
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      // Writes continue from the `written` offset, because a non-blocking pipe may take only part
      // of the input. For example, 300000 bytes go in over many passes.
      const ssize_t n = ::write(in.Write(), options.input.data() + written, options.input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // Closing after the last byte gives the child its end of file. With SIGPIPE ignored, a child
      // that exited early shows up as EPIPE here and also closes the pipe.
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == options.input.size()) in.CloseWrite();
    }
  }
  // Covers an early exit from the loop through a timeout or a poll error.
  in.CloseWrite();
  if (timedOut) {
    ::kill(pid, SIGKILL);
    ADD_FAILURE() << program << " " << Joined(args) << " still ran after " << kRunBound.count() << " s; killed";
  }
  int status = 0;
  // Reaps the child, retrying only on EINTR, so no zombie is left behind.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A normal exit gives its status, so `exit 3` gives 3. A timeout or a death by signal gives -1.
  result.exitCode = !timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

Background::Background(const TempFolder& folder, const std::string& program, const std::vector<std::string>& args,
                       const RunOptions& options) {
  // The static counter gives each Background in the process its own file names (background-1.out,
  // background-2.out and so on), so two runs in one folder never share files.
  static int started = 0;
  const std::string stem = folder / ("background-" + std::to_string(++started));
  outPath_ = stem + ".out";
  errPath_ = stem + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> environment = EnvironmentWith(options.environment);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> environmentPointers = Pointers(environment);
  // No spawn attributes are given, so a SIGPIPE that RunProgram has ignored earlier stays ignored
  // in this child.
  const int spawned =
      ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    ADD_FAILURE() << "could not start " << program << ": " << std::strerror(spawned);
  }
}

// If Wait() did not reap the process, it is killed and reaped here.
Background::~Background() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

void Background::Signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

RunResult Background::Wait() {
  RunResult result;
  if (pid_ <= 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + kRunBound;
  int status = 0;
  pid_t ended = 0;
  // Polls every 20 ms without blocking, so the deadline can be checked. The loop ends when the
  // child has ended, waitpid fails, or time runs out.
  while ((ended = ::waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Both a timeout (0) and a waitpid error (-1) lead here.
  if (ended != pid_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    ADD_FAILURE() << "a background program still ran after " << kRunBound.count() << " s; killed";
  }
  pid_ = -1;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The files are read only after the process has ended, so they hold all of its output.
  result.out = ReadBytes(outPath_);
  result.err = ReadBytes(errPath_);
  return result;
}

// Checks about 100 times a second, plus one final check. For example, 10 seconds means up to 1001
// calls to `done`.
bool WaitFor(const std::function<bool()>& done, int seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Takes the word just before " what". For "counts: 64 package read attempts", `at` is 10 and the
// last earlier space is at 7, so substr(8, 2) is "64". atoi gives 0 for text that is not a number.
int CountOf(const std::string& counts, const std::string& what) {
  const std::size_t at = counts.find(" " + what);
  if (at == std::string::npos) return -1;
  const std::size_t start = counts.find_last_of(' ', at - 1);
  if (start == std::string::npos) return -1;
  return std::atoi(counts.substr(start + 1, at - start - 1).c_str());
}

RunResult RunCli(const std::vector<std::string>& args, const RunOptions& options) {
  return RunProgram(ZARVO_CLI_PATH, args, options);
}

#ifdef ZARVO_KBSIM_PATH
Simulator::Simulator(const TempFolder& folder)
    : hidPath_(folder / "hid"),
      kbportPath_(folder / "kbport"),
      savedPath_(folder / "saved.bin"),
      errPath_(folder / "kbsim.log") {}

Simulator::~Simulator() { Stop(); }

bool Simulator::Start(const std::vector<std::string>& options) {
  // Restarting first stops the earlier instance through Stop, along with its checks.
  if (pid_ > 0) Stop();
  std::vector<std::string> argv{ZARVO_KBSIM_PATH, "--hid", hidPath_, "--kbport", kbportPath_, "--save", savedPath_};
  argv.insert(argv.end(), options.begin(), options.end());
  std::vector<char*> pointers = Pointers(argv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The log is appended rather than truncated, so it keeps every start. File actions run in order,
  // so fd 2 is opened before stdout is duplicated onto it.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  // This uses the test's own environment unchanged, without EnvironmentWith.
  const int spawned = ::posix_spawn(&pid_, ZARVO_KBSIM_PATH, &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    ADD_FAILURE() << "could not start zarvo-kbsim: " << std::strerror(spawned);
    return false;
  }
  // Waiting for another process to get ready, bounded at ten seconds; stops at once if it ends instead.
  for (int i = 0; i < 1000 && !(Exists(hidPath_) && Exists(kbportPath_)); ++i) {
    int status = 0;
    // A child that has already exited will never serve, so the wait stops early.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      ADD_FAILURE() << "zarvo-kbsim " << Joined(options) << " ended at start:\n" << ReadBytes(errPath_);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!(Exists(hidPath_) && Exists(kbportPath_))) {
    ADD_FAILURE() << "zarvo-kbsim " << Joined(options) << " did not serve:\n" << ReadBytes(errPath_);
    Stop();
    return false;
  }
  return true;
}

void Simulator::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Clearing pid_ before the expectations means the destructor's Stop does nothing, even when an
  // expectation fails.
  pid_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "zarvo-kbsim did not end cleanly on SIGTERM";
  EXPECT_FALSE(Exists(hidPath_));
  EXPECT_FALSE(Exists(kbportPath_));
}

std::vector<std::string> Simulator::Environment() const {
  return {"ZARVO_HID_SIM=" + hidPath_, "ZARVO_KBPORT=" + kbportPath_};
}
#endif

std::string SoundTemplate() {
  std::string bytes(2048, '\0');
  bytes[2042] = 2;
  bytes[2045] = '\x55';
  bytes[2046] = '\xAA';
  bytes[2047] = '\xD6';
  return bytes;
}

std::string KeyAreaTemplate(int step) {
  std::string bytes = SoundTemplate();
  for (std::size_t i = 0; i < 1968; ++i) {
    // Positions that are multiples of 11 (0, 11, 22 and so on) are zero. Every other byte is 1 +
    // (i*step)%250, which lies in 1..250 and is never zero. With step 3, byte 5 is 16. Bytes from
    // 1968 on keep the SoundTemplate tail.
    bytes[i] = i % 11 == 0 ? '\0' : static_cast<char>(1 + (i * static_cast<std::size_t>(step)) % 250);
  }
  return bytes;
}

#ifdef ZARVO_KBSIM_PATH
RunOptions Bench::Options() const {
  RunOptions options;
  options.environment = simulator.Environment();
  return options;
}

std::string Bench::Keyboard(int number) const {
  // Keyboard 1 is the plain HID path; keyboard 2 is "<hid>#2".
  return number == 1 ? simulator.HidPath() : simulator.HidPath() + "#" + std::to_string(number);
}

// Keyboard 3's memory is at "<saved>.3".
std::string Bench::Memory(int number) const { return simulator.SavedPath() + "." + std::to_string(number); }
#endif

}  // namespace zarvo::clitest
