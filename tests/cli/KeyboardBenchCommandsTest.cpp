// zarvo-cli list, --device and write --all against zarvo-kbsim with several keyboards: the paths that end within a
// second or two. Whole transfers of a bench are the "e2e" tests in KeyboardBenchE2e.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using clitest::Exists;
using clitest::SoundTemplate;
using clitest::ReadBytes;
using clitest::RunResult;
using clitest::WriteBytes;


class KeyboardBenchCommandsTest : public ::testing::Test {
 protected:
  KeyboardBenchCommandsTest() { WriteBytes(folder / "template.bin", SoundTemplate()); }

  RunResult Cli(const std::vector<std::string>& args) {
    clitest::RunOptions options;
    options.environment = simulator.Environment();
    return clitest::RunCli(args, options);
  }

  clitest::TempFolder folder;
  clitest::Simulator simulator{folder};
};

TEST_F(KeyboardBenchCommandsTest, UsageThatCannotWorkExitsWithTwoBeforeAnyKeyboardIsTouched) {
  ASSERT_TRUE(simulator.Start({"--usb-devices", "2"}));
  const std::string templatePath = folder / "template.bin";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"write", templatePath, "--all", "--port", "ps2"}, "USB only"},
      {{"write", templatePath, "--all", "--device", simulator.HidPath()}, "--device"},
      {{"write", templatePath, "--port", "ps2", "--device", simulator.HidPath()}, "--port usb"},
      {{"read", "--port", "ps2", "--device", simulator.HidPath(), "-o", folder / "read.bin"}, "--port usb"},
      {{"list", "--port", "usb"}, "--port"},
      // An unset shell variable must not quietly mean "no backup".
      {{"write", templatePath, "--all", "--backup", ""}, "--backup needs a folder"},
      {{"write", templatePath, "--port", "usb", "--verify", "--backup", ""}, "--backup needs a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(clitest::Joined(c.args));
    const RunResult result = Cli(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  simulator.Stop();
  EXPECT_FALSE(Exists(simulator.SavedPath() + ".1"));
  EXPECT_FALSE(Exists(simulator.SavedPath() + ".2"));
  EXPECT_FALSE(Exists(folder / "read.bin"));
}

TEST_F(KeyboardBenchCommandsTest, ListShowsTheAttachedKeyboardsAsTextAndJson) {
  // Keyboard 2 of three is unplugged; a lone mouse-like device with other ids is not on the socket at all.
  ASSERT_TRUE(simulator.Start({"--usb-devices", "3", "--fault-device", "2", "--no-keyboard"}));
  const std::string hid = simulator.HidPath();
  RunResult result = Cli({"list"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, hid + "\tTQ480U\tf055:4b42\tSIM0001\n" + hid + "#3\tTQ480U\tf055:4b42\tSIM0003\n");
  EXPECT_EQ(result.err, "");

  result = Cli({"list", "--json"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "[\n {\"path\": \"" + hid + "\", \"product\": \"TQ480U\", \"vendor_id\": 61525, "
                        "\"product_id\": 19266, \"serial_number\": \"SIM0001\", \"openable\": true},\n {\"path\": \"" + hid +
                        "#3\", \"product\": \"TQ480U\", \"vendor_id\": 61525, \"product_id\": 19266, "
                        "\"serial_number\": \"SIM0003\", \"openable\": true}\n]\n");

  // A product string with quotes and a backslash after the name stays one JSON string; no serial number is null.
  ASSERT_TRUE(simulator.Start({"--product", "TQ480U \"B\\2\"", "--serial", "1="}));
  result = Cli({"list", "--json"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "[\n {\"path\": \"" + hid + "\", \"product\": \"TQ480U \\\"B\\\\2\\\"\", \"vendor_id\": "
                        "61525, \"product_id\": 19266, \"serial_number\": null, \"openable\": true}\n]\n");
  result = Cli({"list"});
  EXPECT_EQ(result.out, hid + "\tTQ480U \"B\\\\2\"\tf055:4b42\t-\n");

  // Control characters from a keyboard never reach the terminal as they are (ESC would start a terminal command).
  ASSERT_TRUE(simulator.Start({"--usb-devices", "2", "--product", "TQ480U\x1b]0;owned\x07\r", "--serial",
                               "2=K\t1\x1b[2J", "--list-twice", "2"}));
  result = Cli({"list"});
  EXPECT_EQ(result.exitCode, 0);
  // Keyboard 2 is listed twice by the system, as hidraw does once per usage pair: one row.
  EXPECT_EQ(result.out, hid + "\tTQ480U\\x1b]0;owned\\x07\\x0d\tf055:4b42\tSIM0001\n" + hid +
                            "#2\tTQ480U\\x1b]0;owned\\x07\\x0d\tf055:4b42\tK\\x091\\x1b[2J\n");
  result = Cli({"list", "--json"});
  // JSON's own escapes: the short one for a tab, \u for the rest.
  EXPECT_NE(result.out.find("\"serial_number\": \"K\\t1\\u001b[2J\", \"openable\": true}\n]"), std::string::npos) << result.out;

  // Other ids are not ours, whatever the product string says.
  ASSERT_TRUE(simulator.Start({"--usb-devices", "2", "--pid", "0x4B43"}));
  result = Cli({"list", "--json"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "[]\n");
}

TEST_F(KeyboardBenchCommandsTest, NoKeyboardIsAnEmptyListButNothingToWrite) {
  ASSERT_TRUE(simulator.Start({"--no-keyboard"}));
  RunResult result = Cli({"list"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  result = Cli({"list", "--json"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "[]\n");
  result = Cli({"write", folder / "template.bin", "--all", "--verify"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "There is no TQ series keyboard connected!\n");
  EXPECT_EQ(result.out, "");
}

// A service that is not there (or does not answer) is no empty bench: a script must not read it as "no keyboard".
TEST_F(KeyboardBenchCommandsTest, AListThatCannotBeHadIsAnErrorOfItsOwn) {
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    const RunResult result = json ? Cli({"list", "--json"}) : Cli({"list"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // The second line names the socket and the variable, as the PS/2 port's message does.
    EXPECT_EQ(result.err, "zarvo-cli list: cannot get the list of USB devices: No such file or directory\n"
                          "No keyboard simulator answers at " + simulator.HidPath() + " (set ZARVO_HID_SIM to its socket, e.g. zarvo-kbsim --hid)\n"
                          "ZARVO_HID_SIM names the keyboard simulator's socket " + simulator.HidPath() + ", and no simulator "
                          "answers there, so real keyboards are not looked for. Start the simulator (zarvo-kbsim --hid " +
                          simulator.HidPath() + "), or unset ZARVO_HID_SIM to reach real keyboards.\n");
  }
  const RunResult result = Cli({"write", folder / "template.bin", "--all", "--verify"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "zarvo-cli write: cannot get the list of USB devices: No such file or directory\n"
                        "No keyboard simulator answers at " + simulator.HidPath() + " (set ZARVO_HID_SIM to its socket, e.g. zarvo-kbsim --hid)\n"
                        "ZARVO_HID_SIM names the keyboard simulator's socket " + simulator.HidPath() + ", and no simulator "
                        "answers there, so real keyboards are not looked for. Start the simulator (zarvo-kbsim --hid " +
                        simulator.HidPath() + "), or unset ZARVO_HID_SIM to reach real keyboards.\n");
  EXPECT_EQ(result.out, "");
}

TEST_F(KeyboardBenchCommandsTest, DeviceThatIsNotThereIsNoKeyboard) {
  ASSERT_TRUE(simulator.Start({"--usb-devices", "2"}));
  const std::string output = folder / "read.bin";
  for (const std::string& device : {simulator.HidPath() + "#3", folder / "nothing"}) {
    SCOPED_TRACE(device);
    RunResult result = Cli({"read", "--port", "usb", "--device", device, "-o", output});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "There is no TQ series keyboard connected!\n");
    EXPECT_FALSE(Exists(output));
    result = Cli({"write", folder / "template.bin", "--device", device});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "There is no TQ series keyboard connected!\n");
  }
}

TEST_F(KeyboardBenchCommandsTest, AnEarlierBackupIsNeverReplacedAndStopsThatKeyboard) {
  ASSERT_TRUE(simulator.Start({"--usb-devices", "1"}));
  const std::string backups = folder / "backups";
  RunResult result = Cli({"write", folder / "template.bin", "--all", "--backup", backups + "/not/there"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot use the backup folder " + backups + "/not/there"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");

  // What the keyboard held before an earlier roll-out, kept by that run.
  clitest::RunProgram("/bin/mkdir", {backups});
  const std::string earlier = backups + "/SIM0001.tpl";
  WriteBytes(earlier, "the only copy");
  result = Cli({"write", folder / "template.bin", "--all", "--backup", backups});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "KEYBOARD" + std::string(simulator.HidPath().size() - 8, ' ') + "  RESULT    MESSAGE\n" +
                            simulator.HidPath() + "  failed    not written, no backup: backup " + earlier +
                            " exists already; not replaced\n");
  EXPECT_EQ(ReadBytes(earlier), "the only copy");
  simulator.Stop();
  EXPECT_FALSE(Exists(simulator.SavedPath()));  // nothing was written into the keyboard
}

}  // namespace
}  // namespace zarvo
