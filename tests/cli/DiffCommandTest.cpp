// zarvo-cli diff as a script runs it: diff(1)'s exit statuses, the lines and the JSON of a difference, text
// templates, what is refused with status 2, and the keyboard as the old side with one read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace zarvo {
namespace {

using clitest::RunResult;
using clitest::SoundTemplate;
using clitest::WriteBytes;
using Json = nlohmann::json;

// A TQ480 text template of empty keys, with [F2] on F1 (list position 78, key 15) when asked.
std::string TextTemplate(int rows, bool withF2) {
  // Each row ends in \r\n, so the text holds exactly rows line breaks; with fewer than 79 rows,
  // row 78 is never reached and withF2 adds nothing.
  std::string text;
  for (int row = 0; row < rows; ++row) text += row == 78 && withF2 ? "F1,[F2]\r\n" : "x,\r\n";
  return text;
}

// Every test gets a new TempFolder holding old.tpl and new.tpl, both written in the constructor
// before the test body runs.
class DiffCommandTest : public ::testing::Test {
 protected:
  DiffCommandTest() {
    // SoundTemplate() is 2048 bytes, as the refusals below show: 2047 bytes is too short, and two
    // copies make 4096.
    WriteBytes(folder / "old.tpl", SoundTemplate());
    // Key 121 (the first one stored) gets "A", moving every later key's terminator; the delay goes from 2 to 5;
    // byte 2023, which no setting uses, from 00 to 07.
    std::string changed = SoundTemplate();
    // All three indices lie inside those 2048 bytes, so new.tpl keeps the exact size that diff
    // insists on.
    changed[0] = 'A';
    changed[2042] = 5;
    changed[2023] = 7;
    WriteBytes(folder / "new.tpl", changed);
  }

  clitest::TempFolder folder;
};

// Each case checks the exit status (0 for same, 1 for different), the whole of standard output,
// and an empty standard error, so the "keys only" note for a text template must go to standard
// output.
TEST_F(DiffCommandTest, ExitStatusSaysSameOrDifferentAndEachDifferenceHasItsLine) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  // 124 rows is the TQ480's key count, which is the model assumed without --model, as the refusal
  // messages in the next test show.
  WriteBytes(folder / "empty.txt", TextTemplate(124, false));
  WriteBytes(folder / "f2.txt", TextTemplate(124, true));
  // Lines come in the order keys, settings, bytes, and swapping the files swaps old and new in
  // every line. old.tpl against empty.txt exits 0 although a note is printed, so the note alone is
  // no difference.
  const Case cases[] = {
      {{"diff", folder / "old.tpl", folder / "old.tpl"}, 0, ""},
      {{"diff", folder / "old.tpl", folder / "new.tpl"},
       1,
       "key 121 (K24):  -> A\n"
       "setting keyboard.inter_character_delay: 2 -> 5\n"
       "bytes 2023: 00 -> 07\n"},
      {{"diff", folder / "new.tpl", folder / "old.tpl", "--model", "2013"},
       1,
       "key 121 (K24): A -> \n"
       "setting keyboard.inter_character_delay: 5 -> 2\n"
       "bytes 2023: 07 -> 00\n"},
      // The MV110 has no key 121 and no card reader.
      {{"diff", folder / "old.tpl", folder / "new.tpl", "--model", "MV110"},
       1,
       "key 121 (no MV110 key):  -> A\n"
       "setting keyboard.inter_character_delay: 2 -> 5\n"
       "bytes 2023: 00 -> 07\n"},
      {{"diff", folder / "old.tpl", folder / "empty.txt"}, 0, "keys only: a text template holds no settings\n"},
      {{"diff", folder / "new.tpl", folder / "f2.txt"},
       1,
       "keys only: a text template holds no settings\n"
       "key 15 (F1):  -> [F2]\n"
       "key 121 (K24): A -> \n"},
      {{"diff", folder / "f2.txt", folder / "empty.txt"},
       1,
       "keys only: a text template holds no settings\n"
       "key 15 (F1): [F2] -> \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(clitest::Joined(c.args));
    const RunResult result = clitest::RunCli(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

// Parsing with exceptions off turns malformed output into a discarded value that compares unequal
// to the expected object, so bad JSON fails this check instead of throwing.
TEST_F(DiffCommandTest, JsonIsOneObjectOfTheSameDifferences) {
  RunResult result = clitest::RunCli({"diff", folder / "old.tpl", folder / "new.tpl", "--json"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Json::parse(result.out, nullptr, false),
            Json::parse(R"({"same": false,
                            "keys": [{"key": 121, "name": "K24", "old": "", "new": "A"}],
                            "settings": [{"path": "keyboard.inter_character_delay", "old": 2, "new": 5}],
                            "bytes": [{"offset": 2023, "length": 1, "old": "00", "new": "07"}]})"))
      << result.out;

  WriteBytes(folder / "f2.txt", TextTemplate(124, true));
  // With a text template on a side, settings and bytes are null rather than empty arrays, while
  // keys stays an array even when it is empty.
  result = clitest::RunCli({"diff", folder / "f2.txt", folder / "f2.txt", "--json"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Json::parse(result.out, nullptr, false),
            Json::parse(R"({"same": true, "keys": [], "settings": null, "bytes": null})"))
      << result.out;
}

// Every case must end with status 2, nothing on standard output and some standard error. c.err is
// searched for as a substring, so a trailing "\n" also checks that the message ends there.
TEST_F(DiffCommandTest, WhatCannotBeComparedIsStatusTwoWithAMessageAndNoOutput) {
  WriteBytes(folder / "short.tpl", SoundTemplate().substr(0, 2047));
  WriteBytes(folder / "long.tpl", SoundTemplate() + SoundTemplate());
  WriteBytes(folder / "tq210.txt", TextTemplate(122, false));
  WriteBytes(folder / "unended.txt", TextTemplate(124, false) + "last row without its line break");
  const std::string old = folder / "old.tpl";
  struct Case {
    std::vector<std::string> args;
    std::string err;  // a line standard error holds
  };
  // The three-file case expects an empty fragment, which find matches at position 0, so only the
  // non-empty standard error is checked for it.
  const Case cases[] = {
      {{"diff", old, folder / "short.tpl"}, "short.tpl holds 2047 bytes; a template file holds exactly 2048\n"},
      {{"diff", folder / "long.tpl", old}, "long.tpl holds 4096 bytes; a template file holds exactly 2048\n"},
      {{"diff", old, folder / "tq210.txt"},
       "tq210.txt is a text template of 122 rows; the TQ480 has 124 keys (is it a text template of another model?)\n"},
      {{"diff", folder / "tq210.txt", old, "--model", "TQ230"},
       "tq210.txt is a text template of 122 rows; the TQ230 has 134 keys"},
      {{"diff", old, folder / "missing.tpl"}, "cannot open " + folder / "missing.tpl" + ": No such file"},
      {{"diff", folder.Path(), old}, "cannot read " + folder.Path() + ": Is a directory\n"},
      {{"diff", old}, "give OLD and NEW, or --port/--device and NEW\n"},
      {{"diff", old, old, "--port", "usb"}, "with --port or --device the keyboard is OLD: give NEW only\n"},
      {{"diff", old, "--port", "ps2", "--device", "/dev/hidraw0"}, "--device names a USB keyboard; it needs --port usb"},
      {{"diff", old, old, old}, ""},
      {{"diff", old, old, "--model", "TQ999"}, "unknown keyboard model TQ999"},
      {{"diff", old, old, "--port", "serial"}, "serial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(clitest::Joined(c.args));
    const RunResult result = clitest::RunCli(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  // What follows the last line break is no row, so 124 rows and a fragment are a TQ480 text template.
  const RunResult unended = clitest::RunCli({"diff", old, folder / "unended.txt"});
  EXPECT_EQ(unended.exitCode, 0) << unended.err;
}

#ifdef ZARVO_KBSIM_PATH
// A missing USB device ends with status 2 here, with both messages on standard error. The second
// run names a file that does not exist.
TEST_F(DiffCommandTest, AKeyboardThatCannotBeReadIsTroubleAndABadFileStopsBeforeTheRead) {
  clitest::Simulator simulator(folder);
  ASSERT_TRUE(simulator.Start());
  clitest::RunOptions options;
  options.environment = simulator.Environment();
  RunResult result = clitest::RunCli({"diff", "--port", "usb", "--device", folder / "nothing", folder / "new.tpl"},
                                     options);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "There is no TQ series keyboard connected!\nzarvo-cli diff: the keyboard could not be read\n");
  result = clitest::RunCli({"diff", "--port", "ps2", folder / "missing.tpl"}, options);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  simulator.Stop();
  // The log counts both runs together, so 0 read and 0 write attempts mean neither run exchanged a
  // package with the keyboard.
  EXPECT_NE(simulator.Log().find("stopped after 0 package read attempts, 0 package write attempts"), std::string::npos)
      << simulator.Log();
}

// The simulator starts with old.tpl as its image, so the keyboard side must give exactly the lines
// of the file-to-file diff above.
TEST_F(DiffCommandTest, FullReadOfTheKeyboardIsTheOldSideWithOneReadAndNoWrite) {
  clitest::Simulator simulator(folder);
  ASSERT_TRUE(simulator.Start({"--image", folder / "old.tpl"}));
  clitest::RunOptions options;
  options.environment = simulator.Environment();
  const RunResult result = clitest::RunCli({"diff", "--port", "ps2", folder / "new.tpl"}, options);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.out,
            "key 121 (K24):  -> A\n"
            "setting keyboard.inter_character_delay: 2 -> 5\n"
            "bytes 2023: 00 -> 07\n");
  simulator.Stop();
  // The log must show read attempts and no write attempts or completed writes.
  EXPECT_NE(simulator.Log().find("stopped after 64 package read attempts, 0 package write attempts, 0 completed "
                                 "writes"),
            std::string::npos)
      << simulator.Log();
}
#endif

}  // namespace
}  // namespace zarvo
