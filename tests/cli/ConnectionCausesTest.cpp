// Why a keyboard cannot be reached, as a user meets it: the real zarvo-cli against a sysfs and /dev tree of the
// test's own (ZARVO_SYSFS_ROOT, ZARVO_DEV_ROOT) whose "device node" is a plain file, run as an unprivileged user
// (nobody, through setpriv) where the node's mode matters; a dead simulator socket and a missing port socket.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliTestSupport.h"

namespace zarvo::clitest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr const char* kNoKeyboard = "There is no TQ series keyboard connected!\n";

#define SKIP_UNLESS_ROOT_WITH_SETPRIV()                                                                       \
  do {                                                                                                        \
    if (::geteuid() != 0) GTEST_SKIP() << "not root: acting as another user (nobody) needs root";              \
    if (::access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "no " << kSetpriv << " to act as another user (nobody)"; \
  } while (false)

std::vector<std::string> AsNobody(const std::vector<std::string>& command) {
  std::vector<std::string> args{"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  args.insert(args.end(), command.begin(), command.end());
  return args;
}

// One keyboard of ours at hidraw0 (two HID interfaces would change nothing here) and a mouse at hidraw1, as sysfs
// lays them out.
class ConnectionCausesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    AddNode("hidraw0", "1-1", "0003:0000F055:00004B42", "TQ480U", "K0001");
    AddNode("hidraw1", "1-2", "0003:0000046D:0000C077", "USB Optical Mouse", "");
    WriteBytes(folder / "t.tpl", SoundTemplate());
    ASSERT_EQ(::chmod((folder / "t.tpl").c_str(), 0644), 0);
  }

  void AddNode(const std::string& name, const std::string& usbDevice, const std::string& hidId,
               const std::string& product, const std::string& serial) {
    const fs::path device = fs::path(folder / "sys/devices/pci0000:00/usb1") / usbDevice;
    const fs::path hid = device / (usbDevice + ":1.0") / (hidId.substr(0, 4) + ":" + hidId.substr(9, 4) + ":" +
                                                          hidId.substr(18, 4) + ".0001");
    fs::create_directories(hid / "hidraw" / name);
    fs::create_directories(folder / "sys/class/hidraw");
    fs::create_directories(folder / "dev");
    std::ofstream(device / (usbDevice + ":1.0") / "bInterfaceNumber") << "00\n";
    std::ofstream(device / "product") << product << '\n';
    std::ofstream(hid / "uevent") << "HID_ID=" << hidId << "\nHID_NAME=Vendor " << product << "\nHID_UNIQ=" << serial
                                  << '\n';
    fs::create_directory_symlink(hid / "hidraw" / name, folder / ("sys/class/hidraw/" + name));
    fs::create_directory_symlink(hid, hid / "hidraw" / name / "device");
    std::ofstream(Node(name)) << "";
    SetMode(name, 0000);
  }

  std::string Node(const std::string& name) const { return folder / ("dev/" + name); }
  void SetMode(const std::string& name, mode_t mode) { ASSERT_EQ(::chmod(Node(name).c_str(), mode), 0); }

  RunOptions Options() const {
    RunOptions options;
    options.environment = {"ZARVO_SYSFS_ROOT=" + folder / "sys", "ZARVO_DEV_ROOT=" + folder / "dev",
                           "ZARVO_HID_SIM=", "ZARVO_KBPORT=" + folder / "no-port.sock"};
    options.workingDirectory = folder.Path();
    return options;
  }
  RunResult CliAsNobody(const std::vector<std::string>& args) const {
    std::vector<std::string> command{ZARVO_CLI_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram(kSetpriv, AsNobody(command), Options());
  }

  TempFolder folder;
};

// The node's mode is 000: nobody may not open it. Every command names it and says why, and a roll-out counts it.
TEST_F(ConnectionCausesTest, AKeyboardThisUserMayNotOpenIsNamedEverywhereAndNeverCountedAsWritten) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const std::string node = Node("hidraw0");
  const std::string denied = "cannot open " + node + ": Permission denied";
  const std::string cause = "This user may not open " + node + ": ";
  const std::string fix = "Run the command as root (sudo, or become: true in Ansible)";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;    // a part of standard output
    std::string err;    // a part of standard error
    bool errStartsWithNoKeyboard;
  };
  const Case cases[] = {
      {{"list"}, 0, node + "\tTQ480U\tf055:4b42\tK0001\tnot openable: " + denied + "\n", cause, false},
      {{"list", "--json"}, 0, "\"serial_number\": \"K0001\", \"openable\": false}", cause, false},
      {{"write", "--port", "usb", "t.tpl"}, 1, "", cause, true},
      {{"write", "--device", node, "t.tpl"}, 1, "", cause, true},
      {{"write", "--all", "t.tpl"}, 1, node + "  failed    not written: " + denied, "", false},
      {{"apply", "--all", "t.tpl"}, 1, "not written: " + denied, "", false},
      {{"apply", "--all", "--json", "t.tpl"}, 1, "\"message\": \"not written: " + denied, "", false},
      {{"doctor"}, 1, "problem: " + node + ": " + denied + ". " + cause, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult result = CliAsNobody(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    if (c.errStartsWithNoKeyboard) {
      // The system's own message stays first, as it is; the cause and its fix follow.
      EXPECT_EQ(result.err.rfind(kNoKeyboard, 0), 0u) << result.err;
      EXPECT_NE(result.err.find(fix), std::string::npos) << result.err;
    }
    EXPECT_EQ(result.out.find("hidraw1"), std::string::npos) << "the mouse is no keyboard of ours";
  }
}

TEST_F(ConnectionCausesTest, ApplyAllCountsAKeyboardItCannotOpenAsFailedInItsJson) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const RunResult result = CliAsNobody({"apply", "--all", "--json", "t.tpl"});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const nlohmann::json run = nlohmann::json::parse(result.out);
  EXPECT_EQ(run["failed"], true);
  EXPECT_EQ(run["changed"], false);
  ASSERT_EQ(run["keyboards"].size(), 1u);
  EXPECT_EQ(run["keyboards"][0]["path"], Node("hidraw0"));
  EXPECT_EQ(run["keyboards"][0]["status"], "failed");
}

TEST_F(ConnectionCausesTest, DoctorSaysWhichChecksFailedAsJsonToo) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  const RunResult result = CliAsNobody({"doctor", "--json"});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const nlohmann::json report = nlohmann::json::parse(result.out);
  EXPECT_EQ(report["reachable"], false);
  std::map<std::string, std::string> statuses;
  for (const nlohmann::json& check : report["checks"]) statuses[check["check"]] = check["status"];
  EXPECT_EQ(statuses["simulator"], "ok");
  EXPECT_EQ(statuses["USB keyboards"], "ok");
  EXPECT_EQ(statuses[Node("hidraw0")], "problem");
  EXPECT_EQ(statuses["PS/2 port service"], "problem");
  EXPECT_EQ(statuses.count(Node("hidraw1")), 0u);
}

// Once the user may open the node, no permission problem is told; a plain file is still no device to transfer to.
TEST_F(ConnectionCausesTest, ANodeThisUserMayOpenIsNoPermissionProblem) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  SetMode("hidraw0", 0666);
  const RunResult result = CliAsNobody({"doctor"});
  EXPECT_EQ(result.out.find("This user may not open"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("problem: " + Node("hidraw0") + ": cannot open " + Node("hidraw0") +
                            ": No such device. The system lists " + Node("hidraw0") + " as the keyboard"),
            std::string::npos)
      << result.out;
}

// A program that has the node open (here a shell's descriptor, then sleep) is named with its pid; one that holds
// the lock as our transfers do is another transfer, named too.
TEST_F(ConnectionCausesTest, AProgramThatHasTheKeyboardOpenIsNamed) {
  SKIP_UNLESS_ROOT_WITH_SETPRIV();
  SetMode("hidraw0", 0666);
  struct Case {
    const char* what;
    std::vector<std::string> holder;
    std::string refusal;
    std::string doctor;
  };
  const std::string node = Node("hidraw0");
  const Case cases[] = {
      {"open", {"/bin/sh", "-c", "exec 3<>\"$0\"; exec sleep 60", node},
       "another program has this keyboard open: sleep (pid ", "another program has this keyboard open: sleep (pid "},
      {"locked", {"/usr/bin/flock", node, "/bin/sleep", "60"}, "another transfer is running on this keyboard\n",
       "Another transfer of Zarvo (the editor or another zarvo-cli) is running on this keyboard ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Background holder(folder, kSetpriv, AsNobody(c.holder));
    ASSERT_TRUE(WaitFor([&] { return CliAsNobody({"doctor"}).out.find(c.doctor) != std::string::npos; }))
        << CliAsNobody({"doctor"}).out;
    const RunResult write = CliAsNobody({"write", "--port", "usb", "t.tpl"});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err.rfind(kNoKeyboard, 0), 0u) << write.err;
    EXPECT_NE(write.err.find(c.refusal), std::string::npos) << write.err;
    holder.Signal(SIGKILL);
    holder.Wait();
  }
}

// Not the keyboard's fault: a simulator socket left set from an earlier run, and no port service.
TEST_F(ConnectionCausesTest, ADeadSimulatorSocketAndAMissingPortSocketSayWhatToStartOrUnset) {
  const std::string dead = folder / "dead-hid.sock";
  const std::string port = folder / "no-port.sock";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string err;
    std::string out;
  };
  const Case cases[] = {
      {{"list"}, {"ZARVO_HID_SIM=" + dead}, "Start the simulator (zarvo-kbsim --hid " + dead + "), or unset ZARVO_HID_SIM", ""},
      {{"write", "--port", "usb", "t.tpl"}, {"ZARVO_HID_SIM=" + dead}, "or unset ZARVO_HID_SIM to reach real keyboards.", ""},
      {{"doctor"}, {"ZARVO_HID_SIM=" + dead}, "", "problem: simulator: ZARVO_HID_SIM names " + dead},
      {{"read", "--port", "ps2", "--output", "o.tpl"}, {"ZARVO_KBPORT=" + port}, "No port service answers at " + port + ":", ""},
      {{"doctor"}, {"ZARVO_KBPORT=" + port}, "", "problem: PS/2 port service: Nothing answers at " + port + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    RunOptions options;
    options.environment = c.environment;
    options.workingDirectory = folder.Path();
    const RunResult result = RunCli(c.args, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  }
}

TEST_F(ConnectionCausesTest, DoctorRefusesWhatItDoesNotKnow) {
  EXPECT_EQ(RunCli({"doctor", "--bogus"}).exitCode, 2);
  EXPECT_EQ(RunCli({"doctor", "extra"}).exitCode, 2);
}

}  // namespace
}  // namespace zarvo::clitest
