// zarvo-cli read / write and zarvo-kbsim, run as separate processes. Only quick paths here (failures end within a
// second or two); the full write-and-read-back per link is the "e2e" test of tests/link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace zarvo {
namespace {

struct RunResult {
  int exitCode = -1;
  std::string err;
};

bool Exists(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A template that passes the checks: 176 empty keys, delay 2, the signature.
std::string SoundTemplate() {
  std::string bytes(2048, '\0');
  bytes[2042] = 2;
  bytes[2045] = '\x55';
  bytes[2046] = '\xAA';
  bytes[2047] = '\xD6';
  return bytes;
}

class TransferCommandsTest : public ::testing::Test {
 protected:
  TransferCommandsTest() {
    char pattern[] = "/tmp/zarvo-cli-transfer.XXXXXX";
    directory = ::mkdtemp(pattern);
    hidPath = directory + "/hid";
    kbportPath = directory + "/kbport";
    ::setenv("ZARVO_HID_SIM", hidPath.c_str(), 1);
    ::setenv("ZARVO_KBPORT", kbportPath.c_str(), 1);
  }

  ~TransferCommandsTest() override {
    StopSimulator();
    ::unsetenv("ZARVO_HID_SIM");
    ::unsetenv("ZARVO_KBPORT");
    for (const char* name : {"/template.bin", "/read.bin", "/saved.bin", "/kbsim.err", "/cli.err"}) {
      ::unlink((directory + name).c_str());
    }
    ::rmdir(directory.c_str());
  }

  // Starts zarvo-kbsim on both sockets with extra options and waits until it serves.
  void StartSimulator(std::vector<std::string> options) {
    std::vector<std::string> args{ZARVO_KBSIM_PATH, "--hid", hidPath, "--kbport", kbportPath, "--save",
                                  directory + "/saved.bin"};
    args.insert(args.end(), options.begin(), options.end());
    simulator = ::fork();
    ASSERT_GE(simulator, 0);
    if (simulator == 0) {
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      std::freopen((directory + "/kbsim.err").c_str(), "w", stderr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    // Waiting for another process to get ready; bounded at five seconds.
    for (int i = 0; i < 500 && !(Exists(hidPath) && Exists(kbportPath)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(Exists(hidPath) && Exists(kbportPath)) << ReadFile(directory + "/kbsim.err");
  }

  void StopSimulator() {
    if (simulator <= 0) return;
    ::kill(simulator, SIGTERM);
    int status = 0;
    ::waitpid(simulator, &status, 0);
    simulator = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "zarvo-kbsim did not end cleanly on SIGTERM";
    EXPECT_FALSE(Exists(hidPath));
    EXPECT_FALSE(Exists(kbportPath));
  }

  RunResult Run(const std::string& program, const std::vector<std::string>& args) {
    const std::string errPath = directory + "/cli.err";
    std::string command = "'" + program + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " 2>'" + errPath + "' >/dev/null";
    RunResult result;
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadFile(errPath);
    return result;
  }
  RunResult Cli(const std::vector<std::string>& args) { return Run(ZARVO_CLI_PATH, args); }

  std::string directory;
  std::string hidPath;
  std::string kbportPath;
  pid_t simulator = -1;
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
  EXPECT_EQ(Run(ZARVO_KBSIM_PATH, {"--hid", hidPath, "--fail-package", "99"}).exitCode, 2);
  EXPECT_EQ(Run(ZARVO_KBSIM_PATH, {}).exitCode, 2);
}

TEST_F(TransferCommandsTest, MissingKeyboardOrDriverGivesTheMessageAndNoFile) {
  const std::string output = directory + "/read.bin";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"read", "--port", "usb", "-o", output}, "There is no TQ series keyboard connected!\n"},
      {{"read", "--port", "ps2", "-o", output}, "Can't open the KB driver\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2]);
    const RunResult result = Cli(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_FALSE(Exists(output));
  }
}

TEST_F(TransferCommandsTest, StatusAnswersStopAPs2TransferWithTheirMessages) {
  const std::string templatePath = directory + "/template.bin";
  WriteFile(templatePath, SoundTemplate());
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
    const RunResult read = Cli({"read", "--port", "ps2", "-o", directory + "/read.bin"});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_EQ(read.err, c.readMessage);
    const RunResult write = Cli({"write", templatePath, "--port", "ps2"});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err, c.writeMessage);
    StopSimulator();
  }
}

TEST_F(TransferCommandsTest, FailedReadLeavesAnExistingFileAlone) {
  const std::string output = directory + "/read.bin";
  WriteFile(output, "previous contents");
  StartSimulator({"--fail-package", "0"});
  const RunResult result = Cli({"read", "--port", "ps2", "-o", output});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Data Read Error, Count=0\n");
  EXPECT_EQ(ReadFile(output), "previous contents");
}

TEST_F(TransferCommandsTest, UsbWriteStopsWhenTheKeyboardIsPulledOut) {
  const std::string templatePath = directory + "/template.bin";
  WriteFile(templatePath, SoundTemplate());
  StartSimulator({"--unplug-after", "0"});
  const RunResult result = Cli({"write", templatePath, "--port", "usb"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Data Written Error, Count=1\n");
  EXPECT_FALSE(Exists(directory + "/saved.bin"));  // no completed write
}

TEST_F(TransferCommandsTest, WriteRefusesAFaultyTemplateUnlessForced) {
  const std::string templatePath = directory + "/template.bin";
  StartSimulator({"--unplug-after", "0"});

  WriteFile(templatePath, std::string(100, 'x'));
  RunResult result = Cli({"write", templatePath, "--port", "ps2"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Unexpected file format.\n");

  std::string damaged = SoundTemplate();
  damaged[2047] = 0;  // signature broken
  WriteFile(templatePath, damaged);
  result = Cli({"write", templatePath, "--port", "ps2"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("The template data file is corrupted !"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("--force"), std::string::npos);

  // Forced, it reaches the keyboard: package 0 goes in, then the keyboard is gone.
  result = Cli({"write", templatePath, "--port", "ps2", "--force"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Data Written Error, Count=1\n"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zarvo
