// zarvo-cli settings: a roll-out script audits and changes a template's keyboard and card reader settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "ImageAssembly.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"

namespace zarvo {
namespace {

using clitest::ReadBytes;
using clitest::RunCli;
using clitest::WriteBytes;

// Builds the bytes a new template of `model` has: a zeroed KeyboardImage reset for that model,
// copied byte for byte into a string so it can be written with WriteBytes and compared with
// ReadBytes results.
std::string FreshTemplate(std::int32_t model) {
  KeyboardImage image{};
  ResetImage(image, model);
  return {image.begin(), image.end()};
}

// What a new template of a model with a card reader shows.
std::string GroupBJson(const std::string& model) {
  // All three tracks of a new card-reader template show the same values, so this one block is
  // repeated three times below, joined by a comma, a newline and the indent the CLI's JSON uses.
  const std::string track = R"({
        "data": true,
        "start_sentinel": true,
        "end_sentinel": true,
        "separator": true,
        "lrc": false,
        "prefix": "",
        "suffix": "",
        "field_terminator": ""
      })";
  // Only the model name is spliced in; the CLI's --json output must match this whole text exactly,
  // including key order, indentation and the final newline.
  return R"({
  "model": ")" + model + R"(",
  "keyboard": {
    "opos_jpos": false,
    "send_break_code": true,
    "beep_on_key": true,
    "no_beep_when_undefined": true,
    "translate_set2": true,
    "alt_number_entry": false,
    "typematic_scan_code": true,
    "typematic_ascii": false,
    "inter_character_delay": 2
  },
  "reader": {
    "card_prefix": "",
    "card_suffix": "",
    "error_mode": "Skip output of track with error",
    "beep_good_read": true,
    "three_beeps_error": true,
    "tracks": [
      )" + track + ",\n      " + track + ",\n      " + track + R"(
    ]
  }
}
)";
}

// What a new template of a model with the RS232 port shows.
std::string GroupAJson(const std::string& model) {
  // The RS232-port models show an "rs232" object inside "keyboard" and no "reader" object, and
  // some keyboard defaults differ from the card-reader group, e.g. opos_jpos is true and
  // no_beep_when_undefined false.
  return R"({
  "model": ")" + model + R"(",
  "keyboard": {
    "opos_jpos": true,
    "send_break_code": true,
    "beep_on_key": true,
    "no_beep_when_undefined": false,
    "translate_set2": true,
    "alt_number_entry": false,
    "typematic_scan_code": false,
    "typematic_ascii": false,
    "inter_character_delay": 2,
    "rs232": {
      "use_port": false,
      "baud": "9600",
      "parity": "NONE",
      "bits": "8 Bits"
    }
  }
}
)";
}

class SettingsCommandsTest : public ::testing::Test {
 protected:
  // Paths are built inside the fixture's TempFolder, so each test reads and writes only its own
  // files.
  std::string At(const std::string& name) const { return folder / name; }
  clitest::TempFolder folder;
};

TEST_F(SettingsCommandsTest, JsonOfANewTemplateForEveryModel) {
  struct Case {
    std::int32_t code;
    const char* model;
    bool groupA;
  };
  // Four models are expected to print the card-reader JSON and two, MV110 and MV130, the RS232
  // JSON.
  const Case cases[] = {{kModelTQ480, "TQ480", false}, {kModelTQ210, "TQ210", false}, {kModelTQ230, "TQ230", false},
                        {kModelMV150, "MV150", false}, {kModelMV110, "MV110", true},  {kModelMV130, "MV130", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const std::string path = At(std::string(c.model) + ".tpl");
    WriteBytes(path, FreshTemplate(c.code));
    const clitest::RunResult run = RunCli({"settings", path, "--model", c.model, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.groupA ? GroupAJson(c.model) : GroupBJson(c.model));
  }
}

TEST_F(SettingsCommandsTest, LinesUseTheDialogsWords) {
  const std::string path = At("mv110.tpl");
  WriteBytes(path, FreshTemplate(kModelMV110));
  // The model is given by its number rather than its name; the first output line shows that "2017"
  // resolves to MV110.
  const clitest::RunResult run = RunCli({"settings", path, "--model", "2017"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Keyboard: MV110\n"
            "OPOS/JPOS: on\n"
            "Send break-code for scan code mode key: on\n"
            "Enable beeping when a key typed: on\n"
            "No beeping if a key is not defined: off\n"
            "Translate scan code set#2 for PC/AT: on\n"
            "Use <Alt>+number key to make ASCII code: off\n"
            "Enable typematic for scan code: off\n"
            "Enable typematic for ASCII code: off\n"
            "Inter-character delay(mS): 2\n"
            "Use port: off\n"
            "Baud rate: 9600\n"
            "Parity check: NONE\n"
            "Bit number: 8 Bits\n");

  // The reader lines are checked on a TQ480 whose track 1 suffix and field terminator bytes are
  // set directly, to show how stored bytes are printed: a carriage return as [CR], each string in
  // double quotes.
  const std::string tq = At("tq.tpl");
  std::string bytes = FreshTemplate(kModelTQ480);
  bytes[1976] = '\r';  // track 1 suffix: a carriage return
  bytes[2016] = ',';   // track 1 field terminator
  WriteBytes(tq, bytes);
  const clitest::RunResult reader = RunCli({"settings", tq, "--model", "TQ480"});
  EXPECT_EQ(reader.exitCode, 0) << reader.err;
  EXPECT_THAT(reader.out, ::testing::HasSubstr("Skip output of track with error: on\n"
                                               "No data output with any error: off\n"
                                               "Enable beep at good read: on\n"
                                               "Enable 3 beepsat card read error: on\n"
                                               "Track1 Enable data: on\n"));
  EXPECT_THAT(reader.out, ::testing::HasSubstr("Track1 Prefix: \"\"\n"
                                               "Track1 Suffix: \"[CR]\"\n"
                                               "Track1 Field Terminator: \",\"\n"));
}

TEST_F(SettingsCommandsTest, SetWritesTheChangedSettingsAndKeepsTheKeys) {
  KeyboardImage image{};
  ResetImage(image, kModelTQ480);
  image[kSecondFeatureByte] = 0xF6;  // bit 5 set, which the keyboard dialog's OK clears in this group
  KeyTexts texts{};
  texts[0] = "AB[CR]";
  texts[56] = "[F1][Delay5]";
  // The key texts are built after the feature byte is changed, so the file holds both; KeyTexts
  // counts from 0, so entries 0 and 56 are keys 1 and 57.
  BuildImage(texts, image, kModelTQ480);
  const std::string path = At("roll-out.tpl");
  WriteBytes(path, std::string(image.begin(), image.end()));

  // All five changes go in one run, and -o names the input itself, so the template is rewritten in
  // place; track indices in setting names count from 0, so tracks.0 is Track1 and tracks.1 is
  // Track2.
  const clitest::RunResult run =
      RunCli({"settings", path, "--model", "TQ480", "--set", "keyboard.beep_on_key=false", "--set",
              "keyboard.inter_character_delay=17", "--set", "reader.tracks.0.prefix=%B", "--set",
              "reader.tracks.1.lrc=true", "--set", "reader.card_suffix=[CR]", "-o", path, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::HasSubstr("\"beep_on_key\": false"));
  EXPECT_THAT(run.out, ::testing::HasSubstr("\"prefix\": \"%B\""));

  const std::string written = ReadBytes(path);
  ASSERT_EQ(written.size(), kImageSize);
  // The expected image starts as the input image, so every byte the run should not touch, the key
  // texts among them, must come back unchanged.
  KeyboardImage expected = image;
  const std::uint8_t F = 0xFF;
  // The 64 reader settings bytes as they should be written: six 8-byte slots for track prefixes
  // and suffixes, three field terminators, three track flags, two kept bytes, then two 4-byte card
  // data slots. A string is its bytes and 0xFF fill, so "%B" is 0x25 0x42; an empty string is 0x00
  // then fill; "[CR]" is the single byte 0x0D.
  const std::vector<std::uint8_t> reader = {
      0x25, 0x42, F, F, F, F, F, F,  // track 1 prefix "%B"
      0x00, F,    F, F, F, F, F, F,  // track 1 suffix, empty
      0x00, F,    F, F, F, F, F, F,  // track 2 prefix
      0x00, F,    F, F, F, F, F, F,  // track 2 suffix
      0x00, F,    F, F, F, F, F, F,  // track 3 prefix
      0x00, F,    F, F, F, F, F, F,  // track 3 suffix
      0x00, 0x00, 0x00,              // field terminators
      0xFF, 0x7F, 0xFF,              // track flags: LRC sent on track 2
      0xFF, 0xFF,                    // 2022 and 2023 as they were
      0x00, F,    F, F,              // card data prefix
      0x0D, F,    F, F,              // card data suffix "[CR]"
  };
  std::copy(reader.begin(), reader.end(), expected.begin() + kReaderSettingsBegin);
  expected[kInterCharacterDelay] = 17;
  expected[kFirstFeatureByte] = 0xAA;
  // 0xF6 with bit 5 (0x20) cleared is 0xD6: writing the keyboard settings clears that bit,
  // although no --set named it.
  expected[kSecondFeatureByte] = 0xD6;
  EXPECT_EQ(written, std::string(expected.begin(), expected.end()));

  // Read back, the template shows what was set.
  const clitest::RunResult again = RunCli({"settings", path, "--model", "TQ480", "--json"});
  // Reading the written file back must print the same JSON the writing run printed, so that output
  // describes the file and not only the requested values.
  EXPECT_EQ(again.out, run.out);
}

TEST_F(SettingsCommandsTest, RefusedValuesWriteNothing) {
  const std::string path = At("kept.tpl");
  const std::string original = FreshTemplate(kModelTQ210);
  WriteBytes(path, original);
  struct Case {
    std::vector<std::string> sets;
    int exitCode;
    std::string firstLine;
  };
  // Refused values exit with 1, a malformed --set or unknown name with 2; the second case pairs a
  // valid change with a bad one, so one refusal must stop the whole run.
  const Case cases[] = {
      {{"reader.tracks.0.field_terminator=["}, 1, "Track1 field terminator error!"},
      {{"keyboard.beep_on_key=false", "reader.tracks.1.prefix=A[XB"}, 1, "Track2 prefix string error!"},
      {{"keyboard.inter_character_delay=300"},
       1,
       "keyboard.inter_character_delay: Please enter an integer between 1 and 250."},
      {{"keyboard.rs232.baud=19200"},
       1,
       "keyboard.rs232.baud: the TQ210 has no RS232 port; its settings are shown for MV110 and MV130 only."},
      {{"keyboard.beep"}, 2, "--set wants NAME=VALUE, not \"keyboard.beep\"."},
      {{"reader.tracks.3.data=true"}, 2, "Unknown setting \"reader.tracks.3.data\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    // Output goes to a separate path, so the test can see that no file was created while the input
    // stays byte for byte as written.
    const std::string output = At("new.tpl");
    std::vector<std::string> args = {"settings", path, "--model", "TQ210", "-o", output};
    for (const std::string& set : c.sets) {
      args.push_back("--set");
      args.push_back(set);
    }
    const clitest::RunResult run = RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // rfind at position 0 can only match at the start, so this checks that standard error begins
    // with the expected line.
    EXPECT_EQ(run.err.rfind(c.firstLine, 0), 0u) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr("Nothing written."));
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(clitest::Exists(output));
    EXPECT_EQ(ReadBytes(path), original);
  }
}

TEST_F(SettingsCommandsTest, UsageAndUnreadableTemplates) {
  const std::string path = At("t.tpl");
  WriteBytes(path, FreshTemplate(kModelMV150));
  WriteBytes(At("short.tpl"), std::string(100, 'x'));
  WriteBytes(At("empty.tpl"), "");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  // A --set without -o is a usage error (2); an unreadable template exits with 1; in no case may
  // anything reach standard output.
  const Case cases[] = {
      {{"settings", path, "--model", "MV150", "--set", "keyboard.beep_on_key=false"},
       2,
       "--set needs -o OUT: the file the changed template is written to (it may be TEMPLATE).\n"},
      {{"settings", path}, 2, "--model is required"},
      {{"settings", path, "--model", "TQ999"}, 2, "unknown keyboard model TQ999"},
      {{"settings", At("short.tpl"), "--model", "MV150"}, 1, "Unexpected file format.\n"},
      {{"settings", At("empty.tpl"), "--model", "MV150"}, 1, "is empty."},
      {{"settings", At("missing.tpl"), "--model", "MV150"}, 1, "Unable to open the template file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(clitest::Joined(c.args));
    const clitest::RunResult run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.err, ::testing::HasSubstr(c.err));
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(ReadBytes(path), FreshTemplate(kModelMV150));
}

}  // namespace
}  // namespace zarvo
