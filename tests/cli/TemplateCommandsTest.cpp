// zarvo-cli check / export / import, run as a separate process the way a roll-out script runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "ImageAssembly.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"

namespace zarvo {
namespace {

using ::testing::HasSubstr;

using clitest::ReadBytes;
using clitest::WriteBytes;
using CliRun = clitest::RunResult;

class TemplateCommandsTest : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return folder / name; }

  // Arguments go to the program as they are, without a shell in between.
  CliRun Cli(const std::vector<std::string>& args) { return clitest::RunCli(args); }

  // A template built as the editor saves it; `keyTexts` by key number.
  std::string MakeTemplate(const std::vector<std::pair<int, std::string>>& keyTexts, std::int32_t model = kModelTQ480,
                           std::uint8_t delay = 2) {
    KeyboardImage image{};
    ResetImage(image, model);
    // The delay byte is set between ResetImage and BuildImage and survives BuildImage, which the
    // round-trip test with a delay of 37 relies on.
    image[kInterCharacterDelay] = delay;
    KeyTexts texts{};
    // Key numbers in `keyTexts` start at 1 and land at index key - 1, so {1, "A"} fills the first
    // KeyTexts entry.
    for (const auto& [key, text] : keyTexts) texts[static_cast<std::size_t>(key - 1)] = text;
    BuildImage(texts, image, model);
    return {image.begin(), image.end()};
  }

  clitest::TempFolder folder;
};

TEST_F(TemplateCommandsTest, CheckReportsEveryProblemOfATemplate) {
  std::string invalidKey = MakeTemplate({});
  // Key number 121 is stored first: an ASCII key with a delay of 251 decodes to a text the editor refuses.
  invalidKey[0] = '\xfd';
  // 0xFB is the 251 the comment above names; the NUL written at index 2 ends that key's stored
  // text.
  invalidKey[1] = '\xfb';
  invalidKey[2] = '\0';
  const struct {
    const char* description;
    std::string bytes;
    int exitCode;
    std::vector<std::string> expectedLines;
    std::vector<std::string> options;
  } cases[] = {
      {"sound", MakeTemplate({{1, "AB[CR]"}, {57, "[F1][Delay5]"}}), 0, {"no problems found"}, {}},
      {"sound, of the model given", MakeTemplate({{1, "x"}}, kModelMV110), 0, {"no problems found"},
       {"--model", "MV110"}},
      {"too short", std::string(100, 'x'), 1, {"Unexpected file format."}, {}},
      {"empty", "", 1, {"is empty"}, {}},
      {"all zeros", std::string(2048, '\0'), 1, {"The template data file is corrupted !"}, {}},
      {"all zeros, model given", std::string(2048, '\0'), 1, {"The template data file is corrupted !"},
       {"--model", "2017"}},
      {"invalid key text", invalidKey, 1,
       {"Wrong function word or scan code word!!", "Key number 121 holds an invalid key text: [Delay251]"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    WriteBytes(At("t.tpl"), c.bytes);
    std::vector<std::string> args{"check", At("t.tpl")};
    // Options such as --model go after the template path.
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // Each expected line only has to appear somewhere in standard output, so the invalid-key case
    // needs both its general and its per-key line.
    for (const auto& line : c.expectedLines) EXPECT_THAT(run.out, HasSubstr(line));
  }
}

// A hostile template's invalid key text reached the terminal raw: ESC, BEL, an OSC title change and 0x9B (a C1 CSI
// on an 8-bit terminal; diff turned it into U+009B, the same CSI on a UTF-8 one). Such bytes are shown as \xNN.
TEST_F(TemplateCommandsTest, ControlBytesOfATemplateReachTheTerminalShownAsHexNotRaw) {
  std::string hostile = MakeTemplate({});
  // The 13 bytes of key121 plus a NUL overwrite exactly 14 bytes at the start, so the template
  // keeps its length and key 121 is still stored first.
  const std::string key121 = "\xfd\xfb\x1b]0;pwned\x07\x9b";  // a delay of 251, then the escape sequence
  hostile.replace(0, key121.size() + 1, key121 + '\0');
  WriteBytes(At("hostile.tpl"), hostile);
  WriteBytes(At("plain.tpl"), MakeTemplate({{1, "A"}}));
  WriteBytes(At("c1.tpl"), MakeTemplate({{1, "A\x9b"}}));
  // Each control byte is expected as \x and two uppercase hex digits, and the single ] of the
  // stored bytes is shown doubled.
  const std::string shownKey = "Key number 121 holds an invalid key text: [Delay251]\\x1B]]0;pwned\\x07\\x9B\n";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string shown;  // a line the command prints, on either stream
  } cases[] = {
      {"check", {"check", At("hostile.tpl")}, shownKey},
      {"export's complaint", {"export", At("hostile.tpl"), "--model", "TQ480", "-o", At("out.txt")}, shownKey},
      {"diff", {"diff", At("plain.tpl"), At("c1.tpl"), "--model", "TQ480"}, "A -> A\\x9B\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = Cli(c.args);
    // Both streams are joined because check reports on standard output and export's complaint goes
    // to standard error; no raw byte may appear on either.
    const std::string printed = run.out + run.err;
    EXPECT_THAT(printed, HasSubstr(c.shown));
    for (const char raw : {'\x1b', '\x07', '\x9b'}) {
      // The unsigned char cast makes the message print 155 for 0x9B instead of a negative number
      // where char is signed.
      EXPECT_EQ(printed.find(raw), std::string::npos) << "raw byte " << int(static_cast<unsigned char>(raw)) << " in\n"
                                                      << printed;
    }
  }
}

TEST_F(TemplateCommandsTest, UsageErrorsExitWith2AndAMissingFileWith1) {
  EXPECT_EQ(Cli({"check"}).exitCode, 2);
  WriteBytes(At("t.tpl"), MakeTemplate({}));
  const CliRun checkUnknownModel = Cli({"check", At("t.tpl"), "--model", "TQ999"});
  EXPECT_EQ(checkUnknownModel.exitCode, 2);
  EXPECT_EQ(checkUnknownModel.out, "");
  EXPECT_THAT(checkUnknownModel.err, HasSubstr("unknown keyboard model TQ999"));
  EXPECT_EQ(Cli({"export", At("t.tpl")}).exitCode, 2);  // --model is required
  const CliRun unknownModel = Cli({"export", At("t.tpl"), "--model", "TQ999"});
  EXPECT_EQ(unknownModel.exitCode, 2);
  EXPECT_THAT(unknownModel.err, HasSubstr("unknown keyboard model TQ999"));
  EXPECT_EQ(Cli({"import", At("x.txt"), "--model", "MV110"}).exitCode, 2);  // -o is required

  const CliRun missing = Cli({"check", At("missing.tpl")});
  EXPECT_EQ(missing.exitCode, 1);
  // A missing template is not a usage error: check exits with 1 and reports it on standard output
  // with its other findings.
  EXPECT_THAT(missing.out, HasSubstr("Unable to open the template file"));
}

TEST_F(TemplateCommandsTest, ExportWritesTheTextTemplateToStandardOutputOrAFile) {
  const KeyboardModel& mv110 = *FindModel(kModelMV110);
  WriteBytes(At("t.tpl"), MakeTemplate({{mv110.keys[0].keyNumber, "a,b\\c"}}, kModelMV110));
  const CliRun toStdout = Cli({"export", At("t.tpl"), "--model", "MV110"});
  ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
  // The stored text a,b\c is exported after the key name with a backslash before its comma and its
  // backslash, as a\,b\\c, and the row ends in CR LF.
  const std::string firstRow = std::string(mv110.keys[0].name) + ",a\\,b\\\\c\r\n";
  EXPECT_EQ(toStdout.out.substr(0, firstRow.size()), firstRow);
  // One row per MV110 key gives 17 newlines.
  EXPECT_EQ(std::count(toStdout.out.begin(), toStdout.out.end(), '\n'), 17);

  // Given by number and with -o, the export writes the same bytes the standard output run printed
  // and prints nothing itself.
  const CliRun toFile = Cli({"export", At("t.tpl"), "--model", "2017", "-o", At("keys.txt")});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(ReadBytes(At("keys.txt")), toStdout.out);
  EXPECT_TRUE(toFile.out.empty());

  const CliRun unwritable = Cli({"export", At("t.tpl"), "--model", "MV110", "-o", At("no/such/folder.txt")});
  EXPECT_EQ(unwritable.exitCode, 1);
  // Writing into a folder that does not exist fails with code 2, the same code a missing text
  // template gives in the import test below.
  EXPECT_THAT(unwritable.err, HasSubstr("can't be written !! Error code = 2"));
}

TEST_F(TemplateCommandsTest, ExportOfATemplateThatDoesNotLoadWritesNoTextTemplate) {
  WriteBytes(At("short.tpl"), std::string(100, 'x'));
  WriteBytes(At("empty.tpl"), "");
  const struct {
    const char* description;
    std::string templateName;
    std::string expectedError;
  } cases[] = {
      {"too short", "short.tpl",
       "Unexpected file format.\n" + At("short.tpl") + " is 100 bytes long; a template file is exactly 2048 bytes\n"},
      {"empty", "empty.tpl", "The template file \"" + At("empty.tpl") + "\" is empty.\n"},
      {"missing", "absent.tpl",
       "Unable to open the template file \"" + At("absent.tpl") + "\": No such file or directory.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const CliRun toStdout = Cli({"export", At(c.templateName), "--model", "MV110"});
    EXPECT_EQ(toStdout.exitCode, 1);
    EXPECT_EQ(toStdout.out, "");
    EXPECT_EQ(toStdout.err, c.expectedError);
    // With -o the same error is printed, and no keys.txt is left behind, not even an empty one.
    const CliRun toFile = Cli({"export", At(c.templateName), "--model", "MV110", "-o", At("keys.txt")});
    EXPECT_EQ(toFile.exitCode, 1);
    EXPECT_EQ(toFile.err, c.expectedError);
    EXPECT_FALSE(clitest::Exists(At("keys.txt")));
  }
}

// What can be exported is written, but a script must learn that the template fails the checks: status 3.
TEST_F(TemplateCommandsTest, ExportOfATemplateThatFailsTheChecksWritesWhatItCanAndExitsWithThree) {
  std::string invalidKey = MakeTemplate({{1, "A"}});
  invalidKey[0] = '\xfd';  // key number 121, stored first: a delay of 251
  invalidKey[1] = '\xfb';
  invalidKey[2] = '\0';
  std::string corrupted = MakeTemplate({{1, "A"}});
  // Changing only the last byte of an otherwise sound template is enough for the corruption check
  // to fail.
  corrupted[2047] = '\0';
  const struct {
    const char* description;
    std::string bytes;
    std::string expectedError;
  } cases[] = {
      {"invalid key text", invalidKey,
       "Wrong function word or scan code word!!\nKey number 121 holds an invalid key text: [Delay251]\n"},
      {"corrupted", corrupted, "The template data file is corrupted !\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    WriteBytes(At("t.tpl"), c.bytes);
    const CliRun toStdout = Cli({"export", At("t.tpl"), "--model", "TQ480"});
    // Status 3 tells a script the text was written but the template fails the checks, apart from 1
    // where nothing is exported.
    EXPECT_EQ(toStdout.exitCode, 3);
    // Every key has its row, the one that fails too.
    EXPECT_EQ(std::count(toStdout.out.begin(), toStdout.out.end(), '\n'), 124);
    // The error must begin with the expected text; more lines may follow it.
    EXPECT_EQ(toStdout.err.substr(0, c.expectedError.size()), c.expectedError);
    const CliRun toFile = Cli({"export", At("t.tpl"), "--model", "TQ480", "-o", At("keys.txt")});
    EXPECT_EQ(toFile.exitCode, 3);
    // The -o run must print the same complaint and write the same rows the standard output run
    // printed.
    EXPECT_EQ(toFile.err, toStdout.err);
    EXPECT_EQ(ReadBytes(At("keys.txt")), toStdout.out);
  }
}

TEST_F(TemplateCommandsTest, ExportThenImportOntoTheBaseGivesBackTheSameTemplate) {
  std::vector<std::pair<int, std::string>> texts;
  // Bytes 0xFD and 0xFE are function codes in the image, so the characters that survive a template are up to 0xFC.
  for (int key = 1; key <= 176; ++key) {
    // Each text brings a comma, a backslash and bracket pairs through export escaping, plus two
    // non-ASCII characters.
    std::string text = ",\\[[x]]";
    // For key 1 the two characters are 0x81 and 0xFB; 0x80 + key % 0x7D stays within 0x80 to 0xFC
    // and 0xFC - key % 0x40 within 0xBD to 0xFC, so neither is ever 0xFD or 0xFE.
    text.push_back(static_cast<char>(0x80 + key % 0x7D));
    text.push_back(static_cast<char>(0xFC - key % 0x40));
    texts.emplace_back(key, text);
  }
  // A delay of 37 differs from a fresh template's 2, so it shows whether settings bytes come from
  // the base.
  const std::string original = MakeTemplate(texts, kModelMV130, 37);
  WriteBytes(At("original.tpl"), original);
  // The template must pass check and export cleanly first, or comparing the imported copy with it
  // would prove nothing.
  ASSERT_EQ(Cli({"check", At("original.tpl")}).exitCode, 0);
  ASSERT_EQ(Cli({"export", At("original.tpl"), "--model", "MV130", "-o", At("keys.txt")}).exitCode, 0);

  const CliRun onBase =
      Cli({"import", At("keys.txt"), "--model", "MV130", "--base", At("original.tpl"), "-o", At("copy.tpl")});
  ASSERT_EQ(onBase.exitCode, 0) << onBase.err;
  EXPECT_EQ(ReadBytes(At("copy.tpl")), original);

  // Without a base the keys are the same, the settings bytes those of a fresh template.
  ASSERT_EQ(Cli({"import", At("keys.txt"), "--model", "MV130", "-o", At("fresh.tpl")}).exitCode, 0);
  const std::string fresh = ReadBytes(At("fresh.tpl"));
  // Bytes before kReaderSettingsBegin hold the keys and must match; the rest comes from a fresh
  // MV130 template.
  EXPECT_EQ(fresh.substr(0, kReaderSettingsBegin), original.substr(0, kReaderSettingsBegin));
  EXPECT_EQ(fresh[kInterCharacterDelay], 2);
  EXPECT_EQ(Cli({"check", At("fresh.tpl")}).exitCode, 0);
}

TEST_F(TemplateCommandsTest, ImportWritesNothingWhenTheTextTemplateIsNotRight) {
  std::string rows;
  // Each row "K,x\r\n" is 5 bytes, one per MV110 key: rows.substr(5) drops the first row so
  // another can take its place, and rows.substr(35) keeps 10 rows.
  for (int i = 0; i < 17; ++i) rows += "K,x\r\n";
  const std::string invalidRow = "K,[F1]x\r\n";
  const std::string tooLong = "K," + std::string(1800, 'x') + "\r\n";
  // This directory serves both as a text template to read and as an output path, to reach the
  // errors a folder gives in either place.
  std::filesystem::create_directory(At("folder.txt"));
  const struct {
    const char* description;
    std::string file;
    std::string expectedError;
    std::string input;   // the text template, written with `file` unless it is a folder
    std::string output;
  } cases[] = {
      {"invalid key text", invalidRow + rows.substr(5), "Wrong function word or scan code word!!", "in.txt",
       "out.tpl"},
      {"one row too many", rows + "K,x\r\n",
       "The number of rows in the text file is wrong\nThe text template has 18 rows; the MV110 has 17 keys (is it a text "
       "template of another model?)\n", "in.txt", "out.tpl"},
      {"rows missing", rows.substr(5 * 7),
       "The number of rows in the text file is wrong\nThe text template has 10 rows; the MV110 has 17 keys (is it a text "
       "template of another model?)\n", "in.txt", "out.tpl"},
      {"texts that do not fit", tooLong + rows.substr(5), "bytes too many", "in.txt", "out.tpl"},
      {"text template is a folder", "", "The text file: <" + At("folder.txt") + "> is NOT in the directory !! "
       "Error code = 21", "folder.txt", "out.tpl"},
      {"output folder missing", rows,
       "Unable to save the template file \"" + At("no/such/out.tpl") + "\": creating a temporary file in its folder "
       "failed (No such file or directory). The file on the disk was not changed.", "in.txt", "no/such/out.tpl"},
      {"output is a folder", rows,
       "Unable to save the template file \"" + At("folder.txt") + "\": opening the existing file for writing failed "
       "(Is a directory). The file on the disk was not changed.", "in.txt", "folder.txt"},
  };
  // out.tpl is written once; every case must leave it as it was, including those whose output is
  // another path.
  WriteBytes(At("out.tpl"), "previous contents");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // The folder case reads the directory itself, so nothing is written over it.
    if (c.input != "folder.txt") WriteBytes(At(c.input), c.file);
    const CliRun run = Cli({"import", At(c.input), "--model", "MV110", "-o", At(c.output)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(c.expectedError));
    EXPECT_EQ(ReadBytes(At("out.tpl")), "previous contents");
    // A failed save must create no missing folders, and the directory given as output must hold no
    // leftover temporary file.
    EXPECT_FALSE(clitest::Exists(At("no")));
    EXPECT_TRUE(std::filesystem::is_directory(At("folder.txt")));
    EXPECT_TRUE(std::filesystem::is_empty(At("folder.txt")));
  }
  // A missing text template gives code 2 and creates no output file.
  const CliRun missing = Cli({"import", At("absent.txt"), "--model", "MV110", "-o", At("new.tpl")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.err, HasSubstr("is NOT in the directory !! Error code = 2"));
  EXPECT_FALSE(std::filesystem::exists(At("new.tpl")));
}

TEST_F(TemplateCommandsTest, ImportOfTextsThatDoNotFitNeedsForce) {
  // MV110: K07 to K17 (key numbers 122 to 128 and 120 to 117) are stored before K01 (106), which holds 1800 bytes:
  // 11 + 1800 = 1811 > 1792, so K01 is cut, and 1800 + 16 = 1816 bytes are 24 too many.
  std::string rows = "N0," + std::string(1800, 'x') + "\r\n";
  // Rows N1 to N16 each hold "x", so every key after K01 has one byte of text to lose.
  for (int position = 1; position < 17; ++position) rows += "N" + std::to_string(position) + ",x\r\n";
  WriteBytes(At("in.txt"), rows);
  const std::string description =
      "The key texts do not fit into the keyboard: 24 bytes too many. Key \"N0\" (key number 106) will lose content, "
      "and every key stored after it will be empty.\n";
  // A refused import must leave this earlier content in place.
  WriteBytes(At("out.tpl"), "previous contents");

  const CliRun refused = Cli({"import", At("in.txt"), "--model", "MV110", "-o", At("out.tpl")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, description +
                             "zarvo-cli import: nothing written; give --force to write the template with those keys "
                             "cut\n");
  EXPECT_EQ(ReadBytes(At("out.tpl")), "previous contents");

  const CliRun forced = Cli({"import", At("in.txt"), "--model", "MV110", "-o", At("out.tpl"), "--force"});
  EXPECT_EQ(forced.exitCode, 0);
  // With --force the same description is still printed, as a warning, and the run succeeds.
  EXPECT_EQ(forced.err, description);
  // Before K01: slot 0 empty (1 byte), slots 1 to 11 "x" (22 bytes), slots 12 to 16 empty (5): K01 starts at 28 and
  // its terminator may stand no later than 1792 + 17.
  const std::string out = ReadBytes(At("out.tpl"));
  ASSERT_EQ(out.size(), 2048u);
  // 28 + 1781 = 1809 = 1792 + 17: K01 keeps 1781 of its 1800 bytes, losing 19, and K02 to K06 lose
  // their one byte each, 24 in all as the message says.
  EXPECT_EQ(out.substr(28, 1781), std::string(1781, 'x'));
  EXPECT_EQ(out.substr(1809, 6), std::string(6, '\0'));  // K01's terminator, K02 to K06 empty
  // The forced, cut template must still pass check.
  EXPECT_EQ(Cli({"check", At("out.tpl"), "--model", "MV110"}).exitCode, 0);
}

TEST_F(TemplateCommandsTest, ImportRefusesADamagedBase) {
  std::string rows;
  for (int i = 0; i < 17; ++i) rows += "K,x\r\n";
  WriteBytes(At("in.txt"), rows);
  // Every refusal of a loadable but damaged base includes this text.
  const std::string damaged = "Nothing written: the base template";
  const struct {
    const char* description;
    std::optional<std::string> base;  // none: no base file at all
    std::vector<std::string> expectedWarnings;
  } cases[] = {
      {"all zeros", std::string(2048, '\0'), {"The template data file is corrupted !", damaged}},
      {"inter-character delay 0", MakeTemplate({}, kModelMV110, 0), {"The template data file is corrupted !", damaged}},
      {"too few terminators", std::string(kReaderSettingsBegin, 'x') + MakeTemplate({}).substr(kReaderSettingsBegin),
       {"The key number is wrong in the template data file !", damaged}},
      {"missing", std::nullopt,
       {"Unable to open the template file \"" + At("base.tpl") + "\": No such file or directory."}},
      {"too short", std::string(2047, 'x'), {"Unexpected file format."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // The base is removed each time so the missing case finds no file left from an earlier case.
    std::filesystem::remove(At("base.tpl"));
    if (c.base) WriteBytes(At("base.tpl"), *c.base);
    const CliRun run = Cli({"import", At("in.txt"), "--model", "MV110", "--base", At("base.tpl"), "-o", At("out.tpl")});
    EXPECT_EQ(run.exitCode, 1);
    for (const std::string& warning : c.expectedWarnings) EXPECT_THAT(run.err, HasSubstr(warning));
    // out.tpl is never written in this test, so any refusal must leave it absent.
    EXPECT_FALSE(std::filesystem::exists(At("out.tpl")));
  }
}

TEST_F(TemplateCommandsTest, ImportNamesTheInvalidKeys) {
  std::string rows;
  // Only the row at index 3 holds an invalid text.
  for (int i = 0; i < 17; ++i) rows += i == 3 ? "K,[CR][F1]\r\n" : "K,x\r\n";
  WriteBytes(At("in.txt"), rows);
  const CliRun run = Cli({"import", At("in.txt"), "--model", "MV110", "-o", At("out.tpl")});
  EXPECT_EQ(run.exitCode, 1);
  // The message names the key number the model table gives the fourth key, not the row's position
  // in the file.
  const int keyNumber = FindModel(kModelMV110)->keys[3].keyNumber;
  EXPECT_THAT(run.err, HasSubstr("Key number " + std::to_string(keyNumber) + " holds an invalid key text: [CR][F1]"));
}

}  // namespace
}  // namespace zarvo
