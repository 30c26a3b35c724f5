// The shared way of running a program in these tests: what it hands over and gives back must be exact, or every
// test built on it sees something else than the program did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using clitest::RunOptions;
using clitest::RunProgram;
using clitest::RunResult;

TEST(CliTestSupport, OutputErrorAndExitCodeComeBackApart) {
  const RunResult run = RunProgram("/bin/sh", {"-c", "printf 'a\\0b'; printf 'oops\\n' >&2; exit 3"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, std::string("a\0b", 3));
  EXPECT_EQ(run.err, "oops\n");
}

TEST(CliTestSupport, ArgumentsArriveWithoutAShell) {
  const std::vector<std::string> args = {"-c", "printf '%s|' \"$@\"", "sh", "it's", "$HOME", "", " two words ", "\xE9"};
  EXPECT_EQ(RunProgram("/bin/sh", args).out, "it's|$HOME|| two words |\xE9|");
}

TEST(CliTestSupport, InputLargerThanAPipeGoesInWhileOutputComesOut) {
  RunOptions options;
  for (int i = 0; i < 300000; ++i) options.input += static_cast<char>('a' + i % 26);
  const RunResult run = RunProgram("/bin/cat", {}, options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, options.input);
  // Without input the program reads an immediate end of file instead of waiting on the terminal.
  EXPECT_EQ(RunProgram("/bin/cat", {}).out, "");
}

TEST(CliTestSupport, EnvironmentAndWorkingFolderAreThoseAsked) {
  clitest::TempFolder folder;
  RunOptions options;
  options.environment = {"HOME=" + folder.Path(), "ZARVO_TEST_EXTRA=x=y"};
  options.workingDirectory = folder.Path();
  const RunResult run = RunProgram("/bin/sh", {"-c", "printf '%s|%s|' \"$HOME\" \"$ZARVO_TEST_EXTRA\"; pwd -P"}, options);
  EXPECT_EQ(run.out, folder.Path() + "|x=y|" + std::filesystem::canonical(folder.Path()).string() + "\n");
}

}  // namespace
}  // namespace zarvo
