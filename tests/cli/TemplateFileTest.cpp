// What every subcommand that reads a template file or a text template makes of a file that is not one: a FIFO or a
// device is refused at once (never waited on, never read without end), a text template is held to 1 MiB, and a
// template file of another length than 2048 bytes is a problem each subcommand names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using ::testing::HasSubstr;
using clitest::Exists;
using clitest::ReadBytes;
using clitest::RunResult;
using clitest::SoundTemplate;
using clitest::WriteBytes;

class TemplateFileTest : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return folder / name; }
  RunResult Cli(const std::vector<std::string>& args) {
    clitest::RunOptions options;
    options.environment = simulator.Environment();
    return clitest::RunCli(args, options);
  }
  // The text template of a sound template: TQ480's key names, every key empty.
  std::string TextTemplate() {
    WriteBytes(At("sound.tpl"), SoundTemplate());
    const RunResult exported = Cli({"export", At("sound.tpl"), "--model", "TQ480"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    return exported.out;
  }
  // What the simulator was asked for, from its closing line.
  std::string SimulatorCounts() {
    simulator.Stop();
    const std::string log = simulator.Log();
    const std::size_t line = log.rfind("stopped after ");
    return line == std::string::npos ? log : log.substr(line);
  }

  clitest::TempFolder folder;
  clitest::Simulator simulator{folder};
};

// Every subcommand that reads TEMPLATE (or TEXTFILE), with the file at `path`.
std::vector<std::vector<std::string>> EveryReader(const std::string& path, const std::string& sound,
                                                  const std::string& text, const std::string& out) {
  return {{"check", path},
          {"export", path, "--model", "TQ480"},
          {"export", path, "--model", "TQ480", "--force"},
          {"settings", path, "--model", "TQ480", "--force"},
          {"import", path, "--model", "TQ480", "-o", out, "--force"},
          {"import", text, "--model", "TQ480", "--base", path, "-o", out},
          {"write", path, "--port", "ps2", "--force"},
          {"write", path, "--port", "usb", "--force"},
          {"apply", path, "--port", "ps2", "--json", "--force"},
          {"apply", path, "--all", "--json", "--force"},
          {"check", sound}};  // the last one: a sound template, so the table shows a reader that succeeds
}

TEST_F(TemplateFileTest, AFifoOrADeviceIsRefusedAtOnceByEverySubcommand) {
  ASSERT_TRUE(simulator.Start());
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  WriteBytes(At("sound.tpl"), SoundTemplate());
  WriteBytes(At("keys.txt"), TextTemplate());
  // Opening a FIFO waits for a writer, and /dev/zero never ends: either would hold the command until the test's
  // time bound of a minute kills it (exit code -1).
  for (const std::string& special : {At("fifo"), std::string("/dev/zero")}) {
    for (const std::vector<std::string>& args : EveryReader(special, At("sound.tpl"), At("keys.txt"), At("out"))) {
      SCOPED_TRACE(clitest::Joined(args));
      const RunResult run = Cli(args);
      if (args.back() == At("sound.tpl")) {
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        continue;
      }
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_THAT(run.out + run.err, HasSubstr(special));
      EXPECT_THAT(run.out + run.err, HasSubstr("not a regular file"));
      EXPECT_FALSE(Exists(At("out")));
    }
  }
  // diff reads both kinds of file, and answers trouble as diff(1) does: 2.
  for (const std::string& special : {At("fifo"), std::string("/dev/zero")}) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"diff", special, At("sound.tpl")},
                                                 std::vector<std::string>{"diff", At("keys.txt"), special}}) {
      SCOPED_TRACE(clitest::Joined(args));
      const RunResult run = Cli(args);
      EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
      EXPECT_EQ(run.err, "zarvo-cli diff: cannot use " + special + ": it is not a regular file\n");
    }
  }
  // A text template: the same for import.
  for (const std::string& special : {At("fifo"), std::string("/dev/zero")}) {
    SCOPED_TRACE(special);
    const RunResult run = Cli({"import", special, "--model", "TQ480", "-o", At("out")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "The text file: <" + special + "> is not a regular file !!\n");
    EXPECT_FALSE(Exists(At("out")));
  }
  EXPECT_THAT(SimulatorCounts(), HasSubstr("stopped after 0 package read attempts, 0 package write attempts"));
}

TEST_F(TemplateFileTest, ATextTemplateIsReadUpTo1MiB) {
  // NUL bytes are skipped when a text template is read, so padding keeps the rows as they are.
  const std::string text = TextTemplate();
  WriteBytes(At("keys.txt"), text);
  ASSERT_EQ(Cli({"import", At("keys.txt"), "--model", "TQ480", "-o", At("unpadded.tpl")}).exitCode, 0);
  const struct {
    const char* what;
    std::size_t size;
    int exitCode;
  } cases[] = {{"exactly 1 MiB", 1024 * 1024, 0}, {"one byte more", 1024 * 1024 + 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(At("keys.txt"), text + std::string(c.size - text.size(), '\0'));
    const RunResult run = Cli({"import", At("keys.txt"), "--model", "TQ480", "-o", At(std::string(c.what) + ".tpl")});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(ReadBytes(At(std::string(c.what) + ".tpl")), ReadBytes(At("unpadded.tpl")));
    } else {
      EXPECT_EQ(run.err, "The text file: <" + At("keys.txt") + "> is larger than 1 MiB: it is not a text template !!\n");
      EXPECT_FALSE(Exists(At(std::string(c.what) + ".tpl")));
    }
    // diff reads a file whole, and is held to the same limit (it takes the padded file, NULs and all, for a
    // template file of the wrong length, so only the refusal is compared).
    if (c.exitCode != 0) {
      const RunResult diff = Cli({"diff", At("unpadded.tpl"), At("keys.txt")});
      EXPECT_EQ(diff.exitCode, 2);
      EXPECT_EQ(diff.err, "zarvo-cli diff: cannot use " + At("keys.txt") +
                              ": it is larger than 1 MiB, more than any template or text template\n");
    }
  }
}

TEST_F(TemplateFileTest, ATemplateFileOfAnotherLengthIsAProblemEverySubcommandNames) {
  ASSERT_TRUE(simulator.Start({"--unplug-after", "0"}));
  WriteBytes(At("keys.txt"), TextTemplate());
  const std::string path = At("t.tpl");
  const auto sizeLine = [&path](std::size_t size) {
    return path + " is " + std::to_string(size) + " bytes long; a template file is exactly 2048 bytes\n";
  };
  // One byte either side of 2048: the longer file still has a whole image in front, so --force may use it.
  for (const std::size_t size : {std::size_t{2047}, std::size_t{2049}, std::size_t{3000}}) {
    SCOPED_TRACE(size);
    WriteBytes(path, (SoundTemplate() + std::string(1000, 'x')).substr(0, size));
    const bool longer = size > 2048;
    const std::string shortLines = "Unexpected file format.\n" + sizeLine(size);

    const RunResult check = Cli({"check", path});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, longer ? sizeLine(size) : shortLines);

    const struct {
      std::vector<std::string> args;
      std::string refusal;  // without --force: the whole of standard error
    } refusers[] = {
        {{"export", path, "--model", "TQ480"},
         sizeLine(size) + "zarvo-cli export: nothing exported; give --force to export its first 2048 bytes anyway\n"},
        {{"settings", path, "--model", "TQ480"},
         sizeLine(size) + "zarvo-cli settings: nothing done; give --force to use its first 2048 bytes anyway\n"},
        {{"write", path, "--port", "ps2"},
         sizeLine(size) + "zarvo-cli write: not written; give --force to write this template anyway\n"},
        {{"apply", path, "--port", "ps2", "--json"},
         sizeLine(size) + "zarvo-cli apply: nothing written; give --force to apply this template anyway\n"},
        {{"import", At("keys.txt"), "--model", "TQ480", "--base", path, "-o", At("out.tpl")},
         sizeLine(size) + "Nothing written: the base template \"" + path +
             "\" is damaged. Import without --base to start from a fresh template.\n"},
    };
    for (const auto& r : refusers) {
      SCOPED_TRACE(clitest::Joined(r.args));
      const RunResult refused = Cli(r.args);
      EXPECT_EQ(refused.exitCode, 1);
      EXPECT_EQ(refused.err, longer ? r.refusal : shortLines);
      EXPECT_FALSE(Exists(At("out.tpl")));
    }
    EXPECT_THAT(SimulatorCounts(), HasSubstr("stopped after 0 package read attempts, 0 package write attempts"));

    // --force: a longer file's first 2048 bytes are used, with the problem still said; a short one stays refused.
    ASSERT_TRUE(simulator.Start({"--unplug-after", "0"}));
    const RunResult exported = Cli({"export", path, "--model", "TQ480", "--force"});
    EXPECT_EQ(exported.exitCode, longer ? 3 : 1);
    EXPECT_EQ(exported.out, longer ? ReadBytes(At("keys.txt")) : "");
    EXPECT_THAT(exported.err, HasSubstr(sizeLine(size)));
    const RunResult settings = Cli({"settings", path, "--model", "TQ480", "--force"});
    EXPECT_EQ(settings.exitCode, longer ? 0 : 1);
    EXPECT_EQ(settings.out.rfind("Keyboard: TQ480\n", 0) == 0, longer) << settings.out;
    const RunResult written = Cli({"write", path, "--port", "ps2", "--force"});
    EXPECT_EQ(written.exitCode, 1);
    EXPECT_EQ(written.err, longer ? sizeLine(size) + "Data Written Error, Count=1\n" : shortLines);
    EXPECT_THAT(SimulatorCounts(), HasSubstr(longer ? "0 package read attempts, 1 package write attempts"
                                                    : "0 package read attempts, 0 package write attempts"));
    ASSERT_TRUE(simulator.Start({"--unplug-after", "0"}));
  }
  // Exactly 2048 bytes is a template file.
  WriteBytes(path, SoundTemplate());
  const RunResult sound = Cli({"check", path});
  EXPECT_EQ(sound.exitCode, 0);
  EXPECT_EQ(sound.out, path + ": no problems found\n");
}

TEST_F(TemplateFileTest, ATextTemplateGivenAsATemplateIsNamedWithItsLengthAndImportIsSuggested) {
  const std::string text = TextTemplate();
  // The default text template is shorter than an image; one with long key texts is longer.
  std::string longText = text;
  longText.replace(longText.find(",\r\n"), 3, "," + std::string(1500, 'a') + "\r\n");
  ASSERT_GT(longText.size(), 2048u);
  for (const std::string& bytes : {text, longText}) {
    SCOPED_TRACE(bytes.size());
    const std::string path = At("TQ480.txt");
    WriteBytes(path, bytes);
    const std::string lines = path + " is " + std::to_string(bytes.size()) +
                              " bytes long; a template file is exactly 2048 bytes\n" + path +
                              " looks like a text template: zarvo-cli import " + path +
                              " --model MODEL -o TEMPLATE makes a template file of it\n";
    const RunResult check = Cli({"check", path});
    EXPECT_EQ(check.exitCode, 1);
    // Nothing of the image checks, which would only call the text a corrupted image.
    EXPECT_EQ(check.out, lines);
    for (const std::vector<std::string>& forced :
         {std::vector<std::string>{"write", path, "--port", "ps2", "--force"},
          std::vector<std::string>{"settings", path, "--model", "TQ480", "--force"}}) {
      SCOPED_TRACE(forced[0]);
      const RunResult run = Cli(forced);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_THAT(run.err, HasSubstr(lines));
      EXPECT_EQ(run.out, "");
    }
  }
}

}  // namespace
}  // namespace zarvo
