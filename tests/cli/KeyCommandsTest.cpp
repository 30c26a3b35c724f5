// zarvo-cli key ... and words, run as their own process with exact argument bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "KeyWords.h"

namespace zarvo {
namespace {

// Run without a shell, so brackets, quotes, dashes and 8-bit bytes reach the program unchanged.
using clitest::Joined;
using clitest::RunCli;
using CliRun = clitest::RunResult;

// One run's expected standard output and exit status; ExpectRuns also requires an empty standard
// error for every case.
struct CliCase {
  std::vector<std::string> args;
  std::string out;
  int exitCode;
};

// Each case runs the CLI as a separate process, and SCOPED_TRACE labels any failure with the
// joined arguments.
void ExpectRuns(const std::vector<CliCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, "");
  }
}

// [F1] makes the mode scancode, while [Delay5] and [Separator] alone leave it ascii. [F1] followed
// by plain text, or a lone "]", prints "invalid" with status 1 and nothing on standard error. "--"
// lets "-h" and "--help" through as text; "-x" passes without it.
TEST(KeyCommandsTest, CheckTellsTheModeAndFailsForInvalidTexts) {
  ExpectRuns({
      {{"key", "check", "AB[CR]"}, "ascii\n", 0},
      {{"key", "check", "[F1][Delay5][F2]"}, "scancode\n", 0},
      {{"key", "check", "[Delay5][Separator]"}, "ascii\n", 0},
      {{"key", "check", ""}, "ascii\n", 0},
      {{"key", "check", "\xE9"}, "ascii\n", 0},
      {{"key", "check", "[F1]x"}, "invalid\n", 1},
      {{"key", "check", "]"}, "invalid\n", 1},
      {{"key", "check", "-x"}, "ascii\n", 0},
      {{"key", "check", "--", "-h"}, "ascii\n", 0},
      {{"key", "check", "--", "--help"}, "ascii\n", 0},
      {{"key", "check", "--", "[F1]"}, "scancode\n", 0},
  });
}

// Doubled brackets stand for literal ones: "[[abc]]" encodes to 5B 61 62 63 5D. A byte such as E9
// passes through, and an empty text prints only a line break.
TEST(KeyCommandsTest, EncodePrintsTheBytesInHex) {
  ExpectRuns({
      {{"key", "encode", "[F1][Delay5][F2]"}, "FF 3B FD 05 3C\n", 0},
      {{"key", "encode", "AB[CR]"}, "41 42 0D\n", 0},
      {{"key", "encode", "[[abc]]"}, "5B 61 62 63 5D\n", 0},
      {{"key", "encode", "[ShiftLevel3]"}, "FF FF FF FF\n", 0},
      {{"key", "encode", "\xE9-"}, "E9 2D\n", 0},
      {{"key", "encode", ""}, "\n", 0},
  });
  // Unlike check, a refused text here prints nothing on standard output; the message goes to
  // standard error.
  const CliRun run = RunCli({"key", "encode", "[CR][F1]"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Wrong function word or scan code word!!\n");
}

// Bytes may come as separate arguments, blank-separated in one argument, or packed. After FD the
// next byte is read as the delay even when it is 00, so FD 00 decodes to [Delay1] and the key goes
// on.
TEST(KeyCommandsTest, DecodePrintsTheKeyTextOfTheBytes) {
  ExpectRuns({
      {{"key", "decode", "FF 3B FD 05 3C 00"}, "[F1][Delay5][F2]\n", 0},
      {{"key", "decode", "FF", "3B", "FD", "00", "3C"}, "[F1][Delay1][F2]\n", 0},
      {{"key", "decode", "ff 3b", "e0 20"}, "[F1][Mute]\n", 0},
      {{"key", "decode", "5B 61 5D"}, "[[a]]\n", 0},
      {{"key", "decode", "E9 41 00"}, "\xE9" "A\n", 0},
      {{"key", "decode", "00"}, "\n", 0},
      {{"key", "decode", "FF E0"}, "\n", 0},
      // Packed, as key encode prints them without blanks or a hex dump shows them, alone or mixed.
      {{"key", "decode", "FF3B00"}, "[F1]\n", 0},
      {{"key", "decode", "ff3bFD05", "3C"}, "[F1][Delay5][F2]\n", 0},
      {{"key", "decode", "FF3B 0xFD 05 3c00"}, "[F1][Delay5][F2]\n", 0},
  });
}

// One key content ends at its terminator: bytes after it belong to no key and are not dropped without a word.
TEST(KeyCommandsTest, DecodeRefusesBytesAfterTheTerminator) {
  // Byte positions count from 1: in "41 00 42" the terminator is byte 2 and one byte follows.
  // Status is 1 here, not the 2 of bad usage.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"key", "decode", "41", "00", "42"},
       "zarvo-cli key decode: the key content ends at its terminator 00 (byte 2), but 1 byte follows it: 42\n"
       "Give one key content at a time.\n"},
      {{"key", "decode", "FF3B00FF3C00"},
       "zarvo-cli key decode: the key content ends at its terminator 00 (byte 3), but 3 bytes follow it: FF 3C 00\n"
       "Give one key content at a time.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// length prints a decimal byte count, so "-x" gives 2. decimal shows plain bytes as [N] ("[["
// becomes [91]), keeps [Caps], and prints an empty line for [F1].
TEST(KeyCommandsTest, LengthAndDecimalDisplay) {
  ExpectRuns({
      {{"key", "length", "[Mute]"}, "3\n", 0},
      {{"key", "length", "[ShiftLevel5]"}, "6\n", 0},
      {{"key", "length", ""}, "0\n", 0},
      {{"key", "decimal", "A[Caps]\xE9"}, "[65][Caps][233]\n", 0},
      {{"key", "decimal", "[["}, "[91]\n", 0},
      {{"key", "decimal", "[F1]"}, "\n", 0},
      {{"key", "length", "-x"}, "2\n", 0},
  });
}

// An invalid text has no length and no decimal form: the same refusal as encode, nothing on standard output.
TEST(KeyCommandsTest, LengthAndDecimalRefuseInvalidTexts) {
  // Nine runs: each of the three commands gets an unknown word, [F1] followed by text, and a lone
  // bracket.
  for (const std::string command : {"length", "decimal", "encode"}) {
    for (const std::string text : {"[Bogus]", "[F1]x", "]"}) {
      SCOPED_TRACE(command + " " + text);
      const CliRun run = RunCli({"key", command, text});
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "Wrong function word or scan code word!!\n");
    }
  }
}

// The key text is required, though the parser is told otherwise so that texts beginning with "-" get through.
TEST(KeyCommandsTest, HelpShowsTheTextAsRequired) {
  // For each of the four commands, the usage line must name TEXT and the help must still list -h
  // or --help.
  for (const std::string command : {"check", "encode", "length", "decimal"}) {
    SCOPED_TRACE(command);
    const CliRun run = RunCli({"key", command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Usage: zarvo-cli key " + command + " [OPTIONS] TEXT\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("-h or --help"), std::string::npos) << run.out;
  }
}

TEST(KeyCommandsTest, WordsListsEveryWordFamilyByFamily) {
  const CliRun run = RunCli({"words"});
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> lines;
  // Splits the output at each '\n'; text after the last line break is dropped, which would make
  // the line count fall short.
  for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(run.out.substr(start, end - start));
  }
  const std::pair<KeyWordFamily, std::string> families[] = {
      {KeyWordFamily::Function, "function"},   {KeyWordFamily::SingleByte, "single-byte"},
      {KeyWordFamily::MultiByte, "multi-byte"}, {KeyWordFamily::Consumer, "consumer"},
      {KeyWordFamily::Prefix, "prefix"}};
  std::size_t expectedLines = 2;  // "[Delay" N "]" and "[ShiftLevel" N "]"
  for (const auto& [family, name] : families) expectedLines += KeyWordsOf(family).size();
  EXPECT_EQ(lines.size(), expectedLines);
  std::size_t line = 0;
  // The lines must come grouped by family in this order. The loop moves past each family's lines
  // by their "name\t" prefix, and a line out of order or of no family stops it before the end.
  for (const auto& [family, name] : families) {
    SCOPED_TRACE(name);
    while (line < lines.size() && lines[line].rfind(name + "\t", 0) == 0) ++line;
  }
  EXPECT_EQ(line, lines.size()) << "families out of order or an unknown line";
  // Each line, with family, word, bytes and an optional note separated by tabs, must appear
  // verbatim somewhere in the output.
  const std::string expectedLinesPresent[] = {
      "function\t[CR]\t0D",
      "function\t[Caps]\tFD FC",
      "function\t[DelayN]\tFD N (N from 1 to 250)",
      "single-byte\t[a]\t1E\tdecodes as [A]",
      "single-byte\t[\\]\t2B",
      "multi-byte\t[PrintScreen]\tE0 2A E0 37",
      "multi-byte\t[PauseBreak]\tE1 1D 45",
      "consumer\t[Mute]\tE0 20",
      "prefix\t[0F0]\tF0",
  };
  for (const auto& expected : expectedLinesPresent) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }
}

// Each must exit 2 with empty standard output. Hex is refused with an odd digit count (1FF, FF3),
// a bare 0x, a non-hex digit, or 0x before a packed group, though 0xFD is accepted above.
TEST(KeyCommandsTest, BadUsageExitsWithTwoAndSaysWhy) {
  const std::vector<std::vector<std::string>> cases = {
      {"key"},
      {"key", "frobnicate"},
      {"key", "check"},
      {"key", "check", "a", "b"},
      {"key", "check", "--"},
      {"key", "encode", "--bogus", "x"},
      {"key", "decode"},
      {"key", "decode", "GG"},
      {"key", "decode", "1FF"},
      {"key", "decode", "41", "0x"},
      {"key", "decode", " "},
      {"key", "decode", "FF3"},
      {"key", "decode", "FF3G"},
      {"key", "decode", "0xFF3B"},
      {"words", "extra"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(Joined(args));
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
}

}  // namespace
}  // namespace zarvo
