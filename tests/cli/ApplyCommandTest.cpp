// zarvo-cli apply against zarvo-kbsim: the paths that end within seconds (usage, a refused template, no keyboard, a
// keyboard that cannot be read). Whole applies with the keyboards' real pauses are the "e2e" tests in ApplyE2e.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using clitest::Exists;
using clitest::SoundTemplate;
using clitest::RunResult;
using clitest::WriteBytes;
using Json = nlohmann::json;


class ApplyCommandTest : public ::testing::Test {
 protected:
  // The body runs after the members are initialized, so the temporary folder already exists when
  // the sound template is written into it.
  ApplyCommandTest() { WriteBytes(templatePath, SoundTemplate()); }

  // The simulator's environment is passed to each run so the CLI talks to this test's simulator.
  RunResult Cli(const std::vector<std::string>& args) {
    clitest::RunOptions options;
    options.environment = simulator.Environment();
    return clitest::RunCli(args, options);
  }
  // What the simulator says the host asked for; it is stopped for that.
  std::string StoppedCounts() {
    simulator.Stop();
    const std::string log = simulator.Log();
    // The log is cut at "stopped after", which drops keyboard 1's prefix from the first line; when
    // no such text is there the whole log is returned so a failed comparison shows it.
    const std::size_t at = log.find("stopped after");
    return at == std::string::npos ? log : log.substr(at);
  }

  clitest::TempFolder folder;
  clitest::Simulator simulator{folder};
  const std::string templatePath = folder / "template.tpl";
};

TEST_F(ApplyCommandTest, UsageThatCannotWorkExitsWithTwoAndTouchesNoKeyboard) {
  // The arguments are meaningless together: no port or --all, --all with a port or device, a
  // device on ps2, an unknown port, no template. Each must exit 2, say why on standard error and
  // print nothing.
  ASSERT_TRUE(simulator.Start({"--usb-devices", "2"}));
  const std::vector<std::vector<std::string>> cases = {
      {"apply", templatePath},
      {"apply", templatePath, "--all", "--port", "ps2"},
      {"apply", templatePath, "--all", "--device", simulator.HidPath()},
      {"apply", templatePath, "--port", "ps2", "--device", simulator.HidPath()},
      {"apply", templatePath, "--port", "serial"},
      {"apply", "--all"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(clitest::Joined(args));
    const RunResult result = Cli(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err, "");
    EXPECT_EQ(result.out, "");
  }
  // Both keyboards report zero reads and writes: none of the cases reached a keyboard.
  EXPECT_EQ(StoppedCounts(),
            "stopped after 0 package read attempts, 0 package write attempts, 0 completed writes\n"
            "zarvo-kbsim: keyboard 2 stopped after 0 package read attempts, 0 package write attempts, 0 completed "
            "writes\n");
}

TEST_F(ApplyCommandTest, WhatStopsTheRunBeforeAnyKeyboardIsAFailureWithAJsonAnswer) {
  std::string damaged = SoundTemplate();
  damaged[2047] = 0;  // signature broken
  WriteBytes(folder / "damaged.tpl", damaged);
  // short.tpl is too short to be a template, and not-a-folder is a file to give as the backup
  // folder.
  WriteBytes(folder / "short.tpl", "short");
  WriteBytes(folder / "not-a-folder", "a file");
  ASSERT_TRUE(simulator.Start({"--usb-devices", "2"}));
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the JSON's
    std::string err;      // a line standard error has
  };
  // The err text only has to occur somewhere in standard error, not match it whole.
  const Case cases[] = {
      {{"apply", folder / "damaged.tpl", "--all", "--json"},
       "the template fails the template checks; nothing written",
       "zarvo-cli apply: nothing written; give --force to apply this template anyway\n"},
      {{"apply", folder / "short.tpl", "--port", "usb", "--json"},
       "cannot use the template " + folder / "short.tpl", "Unexpected file format.\n"},
      {{"apply", folder / "missing.tpl", "--port", "ps2", "--json"},
       "cannot use the template " + folder / "missing.tpl", "cannot open " + folder / "missing.tpl"},
      {{"apply", templatePath, "--all", "--backup", folder / "not-a-folder", "--json"},
       "cannot use the backup folder " + folder / "not-a-folder" + ": Not a directory",
       "cannot use the backup folder"},
      {{"apply", templatePath, "--port", "usb", "--device", folder / "no-keyboard", "--json"},
       "There is no TQ series keyboard connected!", "There is no TQ series keyboard connected!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(clitest::Joined(c.args));
    const RunResult result = Cli(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    // A failure before any keyboard still prints a complete answer: the template as given, check
    // false and no keyboards.
    const Json expected = {{"changed", false},      {"failed", true},          {"check", false},
                           {"template", c.args[1]}, {"message", c.message},    {"keyboards", Json::array()}};
    // Parsing without exceptions yields a discarded value for output that is not JSON, so it fails
    // the comparison instead of throwing.
    EXPECT_EQ(Json::parse(result.out, nullptr, false), expected) << result.out;
  }
  // Without --json standard output stays empty.
  const RunResult plain = Cli({"apply", folder / "damaged.tpl", "--all"});
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_EQ(plain.out, "");
  // None of the failing runs touched either keyboard.
  EXPECT_EQ(StoppedCounts(),
            "stopped after 0 package read attempts, 0 package write attempts, 0 completed writes\n"
            "zarvo-kbsim: keyboard 2 stopped after 0 package read attempts, 0 package write attempts, 0 completed "
            "writes\n");
}

TEST_F(ApplyCommandTest, CheckFindsABackupFolderARunCouldNotUseAndMakesNone) {
  // No keyboard on the port: a run that gets past the folder fails on the keyboard's row within a second, one that
  // does not fails before any keyboard, with the folder's message at the top.
  ASSERT_TRUE(simulator.Start({"--no-keyboard"}));
  WriteBytes(folder / "a-file", "not a folder");
  clitest::TempFolder existing;
  clitest::TempFolder shared;
  ASSERT_EQ(::chmod(shared.Path().c_str(), 0777), 0);  // others may write, no sticky bit
  struct Case {
    const char* what;
    std::string backup;
    std::string refusal;  // empty: the folder is fit, the keyboard is tried
  };
  const Case cases[] = {
      {"a file in its place", folder / "a-file",
       "cannot use the backup folder " + folder / "a-file" + ": Not a directory"},
      {"the folder above it is missing", folder / "var/lib/zarvo/backups",
       "cannot use the backup folder " + folder / "var/lib/zarvo/backups" + ": No such file or directory"},
      {"below a file", folder / "a-file/backups",
       "cannot use the backup folder " + folder / "a-file/backups" + ": Not a directory"},
      {"others may write in it", shared.Path(),
       "cannot use the backup folder " + shared.Path() + ": other users may write in it (and it has no sticky bit)"},
      {"a folder that is there", existing.Path(), ""},
      {"a folder a run would make", folder / "new-backups", ""},
      {"the same, with a slash at the end", folder / "new-backups" + "/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool check : {true, false}) {
      // A run makes a missing folder; only the refusals are compared with it.
      if (!check && c.refusal.empty()) continue;
      SCOPED_TRACE(check ? "--check" : "a run");
      // With no keyboard on the PS/2 port, a folder that passes lets the run reach the port and
      // fail there with an empty top-level message.
      std::vector<std::string> args{"apply", templatePath, "--port", "ps2", "--json", "--backup", c.backup};
      if (check) args.push_back("--check");
      const RunResult result = Cli(args);
      EXPECT_EQ(result.exitCode, 1);
      const Json run = Json::parse(result.out, nullptr, false);
      ASSERT_TRUE(run.is_object()) << result.out;
      EXPECT_EQ(run["message"], c.refusal);
      // A refusal stops before any keyboard, so there are no entries; a fit folder gives the one
      // failed row of the PS/2 port.
      EXPECT_EQ(run["keyboards"].size(), c.refusal.empty() ? 1u : 0u) << result.out;
      if (!c.refusal.empty()) {
        EXPECT_EQ(result.err, "zarvo-cli apply: " + c.refusal + "\n");
      }
      // Neither a check nor a refused run creates the folder or its missing parents; runs with a
      // fit folder are skipped above, so nothing here makes new-backups.
      EXPECT_FALSE(Exists(folder / "new-backups"));
      EXPECT_FALSE(Exists(folder / "var"));
    }
  }
  // Nothing of a run was left behind: no probe file in the folder that is there.
  EXPECT_TRUE(std::filesystem::is_empty(existing.Path()));
}

TEST_F(ApplyCommandTest, NoKeyboardAttachedIsAFailureNotAnEmptySuccess) {
  struct Case {
    const char* what;
    std::vector<std::string> simulator;  // empty: none at all behind the socket
    std::string message;
  };
  const Case cases[] = {
      {"nothing answers on the socket", {}, "cannot get the list of USB devices: No such file or directory"},
      {"no keyboard attached", {"--no-keyboard"}, "There is no TQ series keyboard connected!"},
  };
  for (const Case& c : cases) {
    // The first case starts no simulator, so nothing answers on the socket and the device list
    // itself cannot be read.
    if (!c.simulator.empty()) {
      ASSERT_TRUE(simulator.Start(c.simulator));
    }
    // A check fails the same way as a run; only the check field of the answer differs.
    for (const bool check : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (check ? ", check" : ""));
      std::vector<std::string> args{"apply", templatePath, "--all", "--json"};
      if (check) args.push_back("--check");
      const RunResult result = Cli(args);
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_NE(result.err.find(c.message + "\n"), std::string::npos) << result.err;
      const Json run = Json::parse(result.out, nullptr, false);
      EXPECT_EQ(run, (Json{{"changed", false},
                           {"failed", true},
                           {"check", check},
                           {"template", templatePath},
                           {"message", c.message},
                           {"keyboards", Json::array()}}))
          << result.out;
    }
  }
}

TEST_F(ApplyCommandTest, AKeyboardThatCannotBeReadFailsAndIsNeverWritten) {
  // Keyboard 2 of two refuses every read of package 0; keyboard 1 is unplugged after package 2, during its read.
  ASSERT_TRUE(simulator.Start({"--usb-devices", "2", "--fault-device", "2", "--fail-package", "0"}));
  // The device path with "#2" selects the second keyboard, the one that refuses package 0.
  RunResult result = Cli({"apply", templatePath, "--port", "usb", "--device", simulator.HidPath() + "#2", "--json",
                          "--backup", folder / "backups"});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  Json run = Json::parse(result.out, nullptr, false);
  ASSERT_TRUE(run.is_object()) << result.out;
  ASSERT_EQ(run["keyboards"].size(), 1u) << result.out;
  Json keyboard = run["keyboards"][0];
  // The time is only checked for being above half a second, then removed so the rest of the entry
  // compares exactly.
  EXPECT_GT(keyboard["seconds"].get<double>(), 0.5);
  keyboard.erase("seconds");
  EXPECT_EQ(keyboard, (Json{{"path", simulator.HidPath() + "#2"},
                            {"serial_number", "SIM0002"},
                            {"status", "failed"},
                            {"message", "not written: Data Read Error, Count=0"},
                            {"backup", nullptr},
                            {"diff", nullptr}}));
  EXPECT_EQ(run["changed"], false);
  EXPECT_EQ(run["failed"], true);

  // The table says the same without --json.
  result = Cli({"apply", templatePath, "--port", "usb", "--device", simulator.HidPath() + "#2", "--check"});
  EXPECT_EQ(result.exitCode, 1);
  // The KEYBOARD column is as wide as the longest path, the HID path plus "#2"; for a 20-character
  // HID path that gives 14 spaces after KEYBOARD, then two spaces before RESULT.
  EXPECT_EQ(result.out, "KEYBOARD" + std::string(simulator.HidPath().size() + 2 - 8, ' ') + "  RESULT     MESSAGE\n" +
                            simulator.HidPath() + "#2  failed     not written: Data Read Error, Count=0\n");
  // A keyboard that could not be read gets no backup.
  EXPECT_FALSE(Exists(folder / "backups/SIM0002.tpl"));
  // Keyboard 2's ten read attempts cover both runs and nothing was written; keyboard 1, not
  // selected, was never asked.
  EXPECT_EQ(StoppedCounts(),
            "stopped after 0 package read attempts, 0 package write attempts, 0 completed writes\n"
            "zarvo-kbsim: keyboard 2 stopped after 10 package read attempts, 0 package write attempts, 0 completed "
            "writes\n");
}

}  // namespace
}  // namespace zarvo
