// zarvo-kbsim as a new user starts it from a shell: --daemon returns once the sockets serve, a second simulator on
// the same socket paths is refused instead of taking them over, and zarvo-cli says where it looked for USB
// keyboards when none answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using clitest::Exists;
using clitest::RunResult;

class SimulatorUseTest : public ::testing::Test {
 protected:
  RunResult Kbsim(const std::vector<std::string>& args) { return clitest::RunProgram(ZARVO_KBSIM_PATH, args); }
  RunResult Cli(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    clitest::RunOptions options;
    options.environment = environment;
    return clitest::RunCli(args, options);
  }

  clitest::TempFolder folder;
};

// Waits (at most ten seconds) for a process that is not our child to end.
bool Ended(pid_t pid) {
  for (int i = 0; i < 1000; ++i) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(SimulatorUseTest, DaemonReturnsOnceTheSocketsServe) {
  const std::string hid = folder / "hid", kbport = folder / "kbport";
  const RunResult started = Kbsim({"--daemon", "--hid", hid, "--kbport", kbport, "--usb-devices", "2"});
  ASSERT_EQ(started.exitCode, 0) << started.err;
  ASSERT_THAT(started.out, MatchesRegex("[0-9]+\n"));
  // Not our child: stopped here whatever the test finds.
  struct Stopper {
    pid_t pid;
    ~Stopper() {
      if (pid > 0) ::kill(pid, SIGTERM);
    }
  } daemon{std::stoi(started.out)};
  EXPECT_EQ(started.err, "zarvo-kbsim: ready hid=" + hid + " kbport=" + kbport + "\n");
  // Used at once, without waiting for anything.
  EXPECT_TRUE(Exists(kbport));
  const RunResult list = Cli({"list"}, {"ZARVO_HID_SIM=" + hid});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, hid + "\tTQ480U\tf055:4b42\tSIM0001\n" + hid + "#2\tTQ480U\tf055:4b42\tSIM0002\n");
  // Stopped as its process id says; it removes its sockets as a simulator in the foreground does.
  ASSERT_EQ(::kill(daemon.pid, SIGTERM), 0);
  ASSERT_TRUE(Ended(daemon.pid));
  daemon.pid = 0;
  EXPECT_FALSE(Exists(hid));
  EXPECT_FALSE(Exists(kbport));
}

TEST_F(SimulatorUseTest, ASocketPathAnotherSimulatorServesIsRefused) {
  clitest::Simulator first(folder);
  ASSERT_TRUE(first.Start());
  const std::string other = folder / "other";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string path;
  } cases[] = {
      {"the same USB socket", {"--hid", first.HidPath(), "--kbport", other}, first.HidPath()},
      {"the same port driver socket", {"--hid", other, "--kbport", first.KbportPath()}, first.KbportPath()},
      {"both", {"--hid", first.HidPath(), "--kbport", first.KbportPath()}, first.HidPath()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult second = Kbsim(c.args);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "zarvo-kbsim: cannot serve on " + c.path +
                              ": another zarvo-kbsim serves it (stop that one, or give another path)\n");
    // The first one still serves on both, and the refused one left nothing of its own behind.
    EXPECT_TRUE(Exists(first.HidPath()));
    EXPECT_TRUE(Exists(first.KbportPath()));
    EXPECT_FALSE(Exists(other));
    const RunResult list = Cli({"list"}, first.Environment());
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, first.HidPath() + "\tTQ480U\tf055:4b42\tSIM0001\n");
  }
  first.Stop();  // which checks that it ended cleanly and removed both sockets
}

TEST_F(SimulatorUseTest, ASocketLeftBehindByASimulatorThatEndedIsTakenOver) {
  // A socket file nobody serves any more, as a killed simulator leaves it.
  clitest::Simulator simulator(folder);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, simulator.HidPath().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(Exists(simulator.HidPath()));
  ASSERT_TRUE(simulator.Start());
  const RunResult list = Cli({"list"}, simulator.Environment());
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, simulator.HidPath() + "\tTQ480U\tf055:4b42\tSIM0001\n");
  simulator.Stop();
}

TEST_F(SimulatorUseTest, WithoutASimulatorZarvoCliSaysWhereItLookedForUsbKeyboards) {
  const std::string absent = folder / "no-such-socket";
  // Where it looked, then the cause and its fix.
  const std::string hidraw =
      "USB keyboards are looked for through hidraw (for a simulated keyboard set ZARVO_HID_SIM to its socket, e.g. "
      "zarvo-kbsim --hid)\nNo keyboard of this kind is plugged in, or its cable or hub does not pass it on. Plug the "
      "keyboard in directly (not through a hub) and check that the system lists it (lsusb on Linux, the Device "
      "Manager on Windows).\n";
  const std::string noAnswer =
      "No keyboard simulator answers at " + absent + " (set ZARVO_HID_SIM to its socket, e.g. zarvo-kbsim --hid)\n"
      "ZARVO_HID_SIM names the keyboard simulator's socket " + absent + ", and no simulator answers there, so real "
      "keyboards are not looked for. Start the simulator (zarvo-kbsim --hid " + absent + "), or unset ZARVO_HID_SIM "
      "to reach real keyboards.\n";
  const struct {
    const char* what;
    std::string variable;
    std::string hint;
  } cases[] = {
      {"ZARVO_HID_SIM not set", "ZARVO_HID_SIM=", hidraw},
      {"ZARVO_HID_SIM names no socket", "ZARVO_HID_SIM=" + absent, noAnswer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "--port", "usb", "-o", folder / "read.tpl"},
          std::vector<std::string>{"write", folder / "t.tpl", "--port", "usb", "--force"}}) {
      SCOPED_TRACE(args[0]);
      clitest::WriteBytes(folder / "t.tpl", clitest::SoundTemplate());
      const RunResult run = Cli(args, {c.variable, "ZARVO_KBPORT=" + folder / "no-kbport"});
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, "There is no TQ series keyboard connected!\n" + c.hint);
    }
  }
}

}  // namespace
}  // namespace zarvo
