// zarvo-cli words --reference: the editor's key word table on standard output, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/ExpectedKeyWordReference.h"
#include "CliTestSupport.h"
#include "KeyWordReference.h"

namespace zarvo {
namespace {

using clitest::Joined;
using clitest::RunCli;

TEST(WordsReferenceTest, PrintsTheKeyWordTableExactly) {
  const clitest::RunResult run = RunCli({"words", "--reference"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  // Tabs stay tabs, lines end in a bare '\n', the last one included, and nothing follows the note.
  EXPECT_EQ(run.out, testing::kExpectedKeyWordReference);
  // The editor's dialog shows this same text.
  EXPECT_EQ(run.out, KeyWordReferenceText());
}

TEST(WordsReferenceTest, OtherFormsStillListOrAreRefused) {
  const clitest::RunResult list = RunCli({"words"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out.find("Symbol:"), std::string::npos) << "the reference only on request";
  EXPECT_NE(list.out.find("consumer\t[Mute]\tE0 20\n"), std::string::npos);

  const std::vector<std::vector<std::string>> refused = {
      {"words", "--reference", "extra"},
      {"words", "--referenc"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(Joined(args));
    const clitest::RunResult run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }

  const clitest::RunResult help = RunCli({"words", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--reference"), std::string::npos);
}

}  // namespace
}  // namespace zarvo
