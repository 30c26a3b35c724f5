// zarvo-cli read / write and zarvo-kbsim, run as separate processes. Only quick paths here (failures end within a
// second or two), except the FullRead tests, which carry the label "e2e"; the full write-and-read-back per link is
// the "e2e" test of tests/link.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using clitest::Exists;
using clitest::SoundTemplate;
using clitest::ReadBytes;
using clitest::RunResult;
using clitest::WriteBytes;


class TransferCommandsTest : public ::testing::Test {
 protected:
  void StartSimulator(const std::vector<std::string>& options) { ASSERT_TRUE(simulator.Start(options)); }
  void StopSimulator() { simulator.Stop(); }

  // Programs run with the link sockets pointing into this test's folder, with or without a simulator there.
  RunResult Run(const std::string& program, const std::vector<std::string>& args) {
    clitest::RunOptions options;
    options.environment = simulator.Environment();
    return clitest::RunProgram(program, args, options);
  }
  RunResult Cli(const std::vector<std::string>& args) { return Run(ZARVO_CLI_PATH, args); }

  clitest::TempFolder folder;
  clitest::Simulator simulator{folder};
};

TEST_F(TransferCommandsTest, BadUsageExitsWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"read", "--port", "serial", "-o", "x.bin"},
      {"read", "--port", "usb"},
      {"write", "--port", "ps2"},
      {"write", "t.bin"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front() + " " + args[1]);
    const RunResult result = Cli(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_FALSE(result.err.empty());
  }
  EXPECT_EQ(Run(ZARVO_KBSIM_PATH, {"--hid", simulator.HidPath(), "--fail-package", "99"}).exitCode, 2);
  EXPECT_EQ(Run(ZARVO_KBSIM_PATH, {}).exitCode, 2);
}

TEST_F(TransferCommandsTest, MissingKeyboardOrDriverGivesTheMessageAndNoFile) {
  const std::string output = folder / "read.bin";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"read", "--port", "usb", "-o", output},
       "There is no TQ series keyboard connected!\nNo keyboard simulator answers at " + simulator.HidPath() +
           " (set ZARVO_HID_SIM to its socket, e.g. zarvo-kbsim --hid)\nZARVO_HID_SIM names the keyboard simulator's "
           "socket " + simulator.HidPath() + ", and no simulator answers there, so real keyboards are not looked for. "
           "Start the simulator (zarvo-kbsim --hid " + simulator.HidPath() + "), or unset ZARVO_HID_SIM to reach real "
           "keyboards.\n"},
      // The system's message, then where the service was looked for and how to point elsewhere, then the cause.
      {{"read", "--port", "ps2", "-o", output},
       "Can't open the KB driver\nNo port driver service answers at " + simulator.KbportPath() +
           " (set ZARVO_KBPORT to its socket, e.g. zarvo-kbsim --kbport)\nNo port service answers at " +
           simulator.KbportPath() + ": on Linux the PS/2 port is served by a program listening on that socket, and "
           "this project ships only the simulator's (zarvo-kbsim --kbport), not a driver for a real port. Start the "
           "port service (or zarvo-kbsim --kbport " + simulator.KbportPath() + "), or set ZARVO_KBPORT to the socket "
           "it listens on; for a real keyboard use its USB link.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2]);
    const RunResult result = Cli(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_FALSE(Exists(output));
  }
}

TEST_F(TransferCommandsTest, FileProblemsEndTheCommandWithTheReason) {
  // A healthy keyboard, so nothing but the file can be what stops the command.
  StartSimulator({});
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {"write of a missing template",
       {"write", folder / "absent.bin", "--port", "ps2"},
       "zarvo-cli write: cannot open " + folder / "absent.bin" + ": No such file or directory\n"},
      {"read into a missing folder",
       {"read", "--port", "ps2", "-o", folder / "no/such/read.bin"},
       "zarvo-cli read: Unable to save the template file \"" + folder / "no/such/read.bin" +
           "\": creating a temporary file in its folder failed (No such file or directory). The file on the disk "
           "was not changed.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult result = Cli(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.message);
    EXPECT_FALSE(Exists(folder / "no"));
  }
  StopSimulator();
  // The write sent no package.
  EXPECT_NE(simulator.Log().find(" 0 package write attempts, 0 completed writes\n"), std::string::npos)
      << simulator.Log();
}

TEST_F(TransferCommandsTest, StatusAnswersStopAPs2TransferWithTheirMessages) {
  const std::string templatePath = folder / "template.bin";
  WriteBytes(templatePath, SoundTemplate());
  struct Case {
    const char* fault;
    std::string readMessage;
    std::string writeMessage;
  };
  const Case cases[] = {
      {"--no-keyboard",
       "No Programmable Keyboard detected!\nPlease check the keyboard connection!\n\nTry to read again please!\n",
       "No Programmable Keyboard detected!\nPlease check the keyboard connection!\n\nTry to write Keyboard again "
       "please!\n"},
      {"--driver-fails",
       "Can't access programmable keyboard!\nPlease to check the driver setup!\n\nTry to read again please!\n",
       "Can't access programmable keyboard!\nPlease check the driver setup!\n\nTry to write Keyboard again please!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    StartSimulator({c.fault});
    const RunResult read = Cli({"read", "--port", "ps2", "-o", folder / "read.bin"});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_EQ(read.err, c.readMessage);
    const RunResult write = Cli({"write", templatePath, "--port", "ps2"});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err, c.writeMessage);
    StopSimulator();
  }
}

TEST_F(TransferCommandsTest, FailedReadLeavesAnExistingFileAlone) {
  const std::string output = folder / "read.bin";
  WriteBytes(output, "previous contents");
  StartSimulator({"--fail-package", "0"});
  const RunResult result = Cli({"read", "--port", "ps2", "-o", output});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Data Read Error, Count=0\n");
  EXPECT_EQ(ReadBytes(output), "previous contents");
}

TEST_F(TransferCommandsTest, UsbWriteStopsWhenTheKeyboardIsPulledOut) {
  const std::string templatePath = folder / "template.bin";
  WriteBytes(templatePath, SoundTemplate());
  StartSimulator({"--unplug-after", "0"});
  const RunResult result = Cli({"write", templatePath, "--port", "usb"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Data Written Error, Count=1\n");
  EXPECT_FALSE(Exists(simulator.SavedPath()));  // no completed write
}

TEST_F(TransferCommandsTest, WriteRefusesAFaultyTemplateUnlessForced) {
  const std::string templatePath = folder / "template.bin";
  std::string damaged = SoundTemplate();
  damaged[2047] = 0;  // signature broken
  const std::string corrupted =
      "The template data file is corrupted !\n"
      "Downloading this template will make keyboard malfunction.\n"
      "Use Import/Export function to recover the file,\n"
      "zarvo-cli write: not written; give --force to write this template anyway\n";
  // The key stored first (key number 121): an ASCII key with a delay of 251, which `check` rejects and a keyboard
  // holding it would send back as a template `read` rejects.
  std::string invalidKey = SoundTemplate();
  invalidKey[0] = '\xfd';
  invalidKey[1] = '\xfb';
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } refused[] = {
      {"too short", std::string(100, 'x'),
       "Unexpected file format.\n" + templatePath + " is 100 bytes long; a template file is exactly 2048 bytes\n"},
      {"signature broken", damaged, corrupted},
      {"invalid key text", invalidKey,
       "Wrong function word or scan code word!!\nKey number 121 holds an invalid key text: [Delay251]\n"
       "zarvo-cli write: not written; give --force to write this template anyway\n"},
  };
  // A healthy keyboard: a write that wrongly went ahead would complete, and the simulator would save its memory.
  StartSimulator({});
  const std::vector<std::vector<std::string>> targets = {
      {"--port", "ps2"}, {"--port", "usb"}, {"--port", "usb", "--device", simulator.HidPath()}, {"--all"},
      {"--all", "--verify", "--backup", folder / "backups"}};
  for (const auto& c : refused) {
    for (const std::vector<std::string>& target : targets) {
      SCOPED_TRACE(std::string(c.what) + " " + clitest::Joined(target));
      WriteBytes(templatePath, c.bytes);
      std::vector<std::string> args = {"write", templatePath};
      args.insert(args.end(), target.begin(), target.end());
      const RunResult result = Cli(args);
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.err, c.message);
      EXPECT_EQ(result.out, "");
      EXPECT_FALSE(Exists(simulator.SavedPath()));
      EXPECT_FALSE(Exists(folder / "backups"));
    }
  }
  StopSimulator();
  // Not one package was even tried, so the keyboard's memory is as it was.
  EXPECT_NE(simulator.Log().find(
                "stopped after 0 package read attempts, 0 package write attempts, 0 completed writes\n"),
            std::string::npos)
      << simulator.Log();

  // Forced, it reaches the keyboard: package 0 goes in, then the keyboard is gone.
  StartSimulator({"--unplug-after", "0"});
  const RunResult forced = Cli({"write", templatePath, "--port", "ps2", "--force"});
  EXPECT_EQ(forced.exitCode, 1);
  EXPECT_NE(forced.err.find("Data Written Error, Count=1\n"), std::string::npos) << forced.err;
  StopSimulator();
  EXPECT_NE(simulator.Log().find(
                "stopped after 0 package read attempts, 1 package write attempts, 0 completed writes\n"),
            std::string::npos)
      << simulator.Log();
}

TEST_F(TransferCommandsTest, ReadChecksItsOutputBeforeTouchingTheKeyboard) {
  // Every read attempt fails here: a read that had started would end with "Data Read Error, Count=0".
  const std::string templatePath = folder / "template.bin";
  WriteBytes(templatePath, SoundTemplate());
  StartSimulator({"--fail-package", "0"});
  struct Case {
    const char* name;
    std::string output;
    std::string reason;
  };
  const Case cases[] = {
      {"missing folder", folder / "absent/read.bin",
       "creating a temporary file in its folder failed (No such file or directory)"},
      {"a file for a folder", templatePath + "/read.bin",
       "opening the existing file for writing failed (Not a directory)"},
      {"a folder", folder.Path(), "opening the existing file for writing failed (Is a directory)"},
      {"name too long", folder / "" + std::string(256, 'n'),
       "opening the existing file for writing failed (File name too long)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* port : {"ps2", "usb"}) {
      SCOPED_TRACE(port);
      const RunResult result = Cli({"read", "--port", port, "-o", c.output});
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.err, "zarvo-cli read: Unable to save the template file \"" + c.output + "\": " + c.reason +
                                ". The file on the disk was not changed.\n");
    }
  }
  EXPECT_EQ(ReadBytes(templatePath), SoundTemplate());
}

// A whole read with the keyboard's real pauses (about 6 s on the port driver): labelled e2e.
TEST_F(TransferCommandsTest, FullReadOfAKeyboardHoldingGarbageSavesItAndExitsWithThree) {
  std::string garbage(2048, '\0');
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 151 + 7) % 251);
  const std::string templatePath = folder / "template.bin";
  WriteBytes(templatePath, garbage);
  StartSimulator({"--image", templatePath});
  const std::string output = folder / "read.bin";
  const RunResult result = Cli({"read", "--port", "ps2", "-o", output});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.err.rfind("The template data file is corrupted !\n", 0), 0u) << result.err;
  const std::string last = "zarvo-cli read: " + output +
                           " holds what the keyboard sent, but it fails the template checks: do not use it as a "
                           "backup\n";
  ASSERT_GE(result.err.size(), last.size());
  EXPECT_EQ(result.err.substr(result.err.size() - last.size()), last) << result.err;
  EXPECT_EQ(ReadBytes(output), garbage);
}

// While one process reads the keyboard on the PS/2 port, another process's write is refused on either port (the
// simulator's PS/2 side is its USB keyboard 1): it says so at once and sends nothing, and the read gets the image
// the keyboard held, not a mix.
TEST_F(TransferCommandsTest, FullReadHoldsTheKeyboardAgainstOtherProcessesOnBothPorts) {
  const std::string original = clitest::KeyAreaTemplate(7);
  WriteBytes(folder / "original.tpl", original);
  WriteBytes(folder / "other.tpl", clitest::KeyAreaTemplate(13));
  const std::string counts = folder / "counts";
  StartSimulator({"--image", folder / "original.tpl", "--counts", counts});
  auto reading = std::async(std::launch::async, [&] { return Cli({"read", "--port", "ps2", "-o", folder / "r.tpl"}); });
  bool started = false;
  for (int i = 0; i < 1000 && !started; ++i) {
    const std::string asked = ReadBytes(counts);
    started = !asked.empty() && asked.find(" 0 package read attempts") == std::string::npos;
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(started);
  for (const char* port : {"usb", "ps2"}) {
    SCOPED_TRACE(port);
    const RunResult refused = Cli({"write", folder / "other.tpl", "--port", port});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "another transfer is running on this keyboard\n");
  }
  const RunResult read = reading.get();
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(ReadBytes(folder / "r.tpl"), original);
  EXPECT_EQ(ReadBytes(counts), "zarvo-kbsim: 64 package read attempts, 0 package write attempts, 0 completed writes\n");
}

// Ctrl-C during `write` ended it silently with the keyboard half written, and a later read passed the mix. The write
// now stops before its next package and says what the keyboard holds and where its backup is (exit 130); the
// marker beside the backup makes the next run keep that backup instead of refusing to replace it, and write again.
TEST_F(TransferCommandsTest, FullReadAnInterruptedWriteSaysWhatTheKeyboardHoldsAndTheRerunKeepsItsBackup) {
  const std::string original = clitest::KeyAreaTemplate(7);
  const std::string next = clitest::KeyAreaTemplate(13);
  WriteBytes(folder / "original.tpl", original);
  WriteBytes(folder / "t.tpl", next);
  const std::string counts = folder / "counts";
  StartSimulator({"--image", folder / "original.tpl", "--counts", counts});
  const std::string backups = folder / "bk";
  clitest::RunOptions options;
  options.environment = simulator.Environment();
  clitest::Background writing(folder, ZARVO_CLI_PATH, {"write", folder / "t.tpl", "--port", "usb", "--backup", backups},
                              options);
  ASSERT_TRUE(
      clitest::WaitFor([&] { return clitest::CountOf(ReadBytes(counts), "package write attempts") >= 20; }, 50))
      << ReadBytes(counts);
  writing.Signal(SIGINT);
  const RunResult stopped = writing.Wait();
  EXPECT_EQ(stopped.exitCode, 130) << stopped.err;
  const int written = clitest::CountOf(ReadBytes(counts), "package write attempts");
  EXPECT_NE(stopped.out.find("failed    interrupted after package " + std::to_string(written) +
                             " of 64: the keyboard holds part of the new template; write it again; backup in " +
                             backups + "/SIM0001.tpl\n"),
            std::string::npos)
      << stopped.out;
  EXPECT_EQ(ReadBytes(backups + "/SIM0001.tpl"), original);
  EXPECT_TRUE(Exists(backups + "/SIM0001.tpl.writing"));
  EXPECT_EQ(clitest::CountOf(ReadBytes(counts), "completed writes"), 0);

  const RunResult again = Cli({"write", folder / "t.tpl", "--port", "usb", "--backup", backups});
  EXPECT_EQ(again.exitCode, 0) << again.err << again.out;
  EXPECT_NE(again.out.find("written   backup in " + backups + "/SIM0001.tpl\n"), std::string::npos) << again.out;
  EXPECT_EQ(ReadBytes(backups + "/SIM0001.tpl"), original);
  EXPECT_FALSE(Exists(backups + "/SIM0001.tpl.writing"));
  EXPECT_EQ(ReadBytes(simulator.SavedPath()), next);
  // The rerun wrote without reading the half-written keyboard first.
  EXPECT_EQ(clitest::CountOf(ReadBytes(counts), "package read attempts"), 64);
}

// A closed terminal or a dropped SSH session (SIGHUP) killed a write mid-package, exit 129, with nothing said about
// what the keyboard holds. It stops the write before its next package, as Ctrl-C and SIGTERM do.
TEST_F(TransferCommandsTest, FullReadAHangUpStopsTheWriteBeforeItsNextPackageAndSaysWhatTheKeyboardHolds) {
  WriteBytes(folder / "original.tpl", clitest::KeyAreaTemplate(7));
  WriteBytes(folder / "t.tpl", clitest::KeyAreaTemplate(13));
  const std::string counts = folder / "counts";
  StartSimulator({"--image", folder / "original.tpl", "--counts", counts});
  clitest::RunOptions options;
  options.environment = simulator.Environment();
  clitest::Background writing(folder, ZARVO_CLI_PATH, {"write", folder / "t.tpl", "--all"}, options);
  ASSERT_TRUE(
      clitest::WaitFor([&] { return clitest::CountOf(ReadBytes(counts), "package write attempts") >= 5; }, 50))
      << ReadBytes(counts);
  writing.Signal(SIGHUP);
  const RunResult stopped = writing.Wait();
  EXPECT_EQ(stopped.exitCode, 130) << stopped.err;
  const int written = clitest::CountOf(ReadBytes(counts), "package write attempts");
  EXPECT_NE(stopped.out.find("interrupted after package " + std::to_string(written) +
                             " of 64: the keyboard holds part of the new template; write it again"),
            std::string::npos)
      << stopped.out << stopped.err;
  EXPECT_EQ(clitest::CountOf(ReadBytes(counts), "completed writes"), 0);
}

}  // namespace
}  // namespace zarvo
