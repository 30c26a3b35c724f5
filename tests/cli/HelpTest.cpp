// zarvo-cli --help-all, which the manual page and a user reading everything at once rely on: each subcommand's exit
// statuses as its own --help gives them, and the top-level list of every status a subcommand may end with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using ::testing::HasSubstr;

// The line of a subcommand's --help that begins with "Exit status:".
std::string ExitStatusLine(const std::string& help) {
  const std::size_t start = help.find("Exit status:");
  if (start == std::string::npos) return {};
  return help.substr(start, help.find('\n', start) - start);
}

TEST(HelpTest, HelpAllGivesEverySubcommandsExitStatuses) {
  const clitest::RunResult all = clitest::RunCli({"--help-all"});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  const std::vector<std::vector<std::string>> subcommands = {
      {"check"}, {"export"}, {"import"}, {"settings"}, {"read"}, {"write"}, {"apply"}, {"list"}, {"doctor"},
      {"key", "decode"}};
  for (std::vector<std::string> subcommand : subcommands) {
    SCOPED_TRACE(clitest::Joined(subcommand));
    subcommand.push_back("--help");
    const clitest::RunResult own = clitest::RunCli(subcommand);
    ASSERT_EQ(own.exitCode, 0) << own.err;
    const std::string line = ExitStatusLine(own.out);
    ASSERT_FALSE(line.empty()) << own.out;
    EXPECT_THAT(all.out, HasSubstr(line));
  }
  // The top-level list: every status some subcommand ends with.
  for (const char* status : {"\n  0  success\n", "\n  1  failure:", "\n  2  bad usage:", "\n  3  read: ",
                             "; export: the text template was", "\n  4  apply --check: a keyboard differs",
                             "\n  130  write, apply: stopped by Ctrl-C"}) {
    EXPECT_THAT(all.out, HasSubstr(status));
  }
}

}  // namespace
}  // namespace zarvo
