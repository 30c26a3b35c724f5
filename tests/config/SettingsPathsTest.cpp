// Settings by name: what an assignment changes, what it is refused with, and how texts are quoted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "SettingsPaths.h"

namespace zarvo {
namespace {

SettingsValues FreshValues(std::int32_t code) {
  KeyboardImage image{};
  ResetImage(image, code);
  // Builds the values for a freshly reset template of the model, with the keyboard half read as on
  // a PS/2 port.
  return {ReadKeyboardSettings(image, code, PortType::Ps2), ReadReaderSettings(image)};
}

// Each case applies one assignment and compares the result with the same change made by hand. It
// also checks which half, keyboard or reader, is reported as changed.
TEST(SettingsPathsTest, AssignmentsChangeTheirOneValue) {
  struct Case {
    std::int32_t model;
    std::string assignment;
    void (*expect)(SettingsValues&);  // applies the same change by hand
    bool keyboard, reader;
  };
  // The value is everything after the first '=', so "a=b" stays whole as the prefix. A UTF-8 value
  // is stored one byte per character: C3 A9 becomes 0xE9. List choices become their index: "19200"
  // is fourth among the baud rates, so index 3. An empty value gives an empty text.
  const Case cases[] = {
      {kModelTQ480, "keyboard.beep_on_key=false", [](SettingsValues& v) { v.keyboard.beepOnKey = false; }, true,
       false},
      {kModelTQ480, "keyboard.opos_jpos=true", [](SettingsValues& v) { v.keyboard.oposJpos = true; }, true, false},
      {kModelTQ480, "keyboard.alt_number_entry=true", [](SettingsValues& v) { v.keyboard.altNumberEntry = true; },
       true, false},
      {kModelMV110, "keyboard.typematic_ascii=true", [](SettingsValues& v) { v.keyboard.typematicAscii = true; },
       true, false},
      {kModelTQ210, "keyboard.inter_character_delay=250",
       [](SettingsValues& v) { v.keyboard.interCharacterDelay = 250; }, true, false},
      {kModelTQ210, "keyboard.inter_character_delay=1", [](SettingsValues& v) { v.keyboard.interCharacterDelay = 1; },
       true, false},
      {kModelMV130, "keyboard.rs232.baud=19200", [](SettingsValues& v) { v.keyboard.baudIndex = 3; }, true, false},
      {kModelMV130, "keyboard.rs232.parity=EVEN",
       [](SettingsValues& v) { v.keyboard.parityIndex = kParityEven; }, true, false},
      {kModelMV110, "keyboard.rs232.bits=7 Bits", [](SettingsValues& v) { v.keyboard.bitsIndex = 0; }, true, false},
      {kModelMV110, "keyboard.rs232.use_port=true", [](SettingsValues& v) { v.keyboard.usePort = true; }, true,
       false},
      {kModelTQ480, "reader.tracks.0.prefix=%B", [](SettingsValues& v) { v.reader.tracks[0].prefix = "%B"; }, false,
       true},
      {kModelTQ230, "reader.tracks.2.suffix=12345678",
       [](SettingsValues& v) { v.reader.tracks[2].suffix = "12345678"; }, false, true},
      {kModelMV150, "reader.tracks.1.field_terminator=^",
       [](SettingsValues& v) { v.reader.tracks[1].fieldTerminator = "^"; }, false, true},
      {kModelTQ480, "reader.tracks.1.lrc=true", [](SettingsValues& v) { v.reader.tracks[1].lrcOutput = true; }, false,
       true},
      {kModelTQ480, "reader.tracks.2.start_sentinel=false",
       [](SettingsValues& v) { v.reader.tracks[2].startSentinel = false; }, false, true},
      {kModelTQ480, "reader.card_prefix=[CR]", [](SettingsValues& v) { v.reader.cardPrefix = "[CR]"; }, false, true},
      {kModelTQ480, "reader.card_suffix=\xC3\xA9t\xC3\xA9", [](SettingsValues& v) { v.reader.cardSuffix = "\xE9t\xE9"; },
       false, true},
      {kModelTQ480, "reader.card_suffix=", [](SettingsValues& v) { v.reader.cardSuffix = ""; }, false, true},
      {kModelTQ480, "reader.error_mode=No data output with any error",
       [](SettingsValues& v) { v.reader.errorMode = kErrorModeNoData; }, false, true},
      {kModelTQ480, "reader.three_beeps_error=false", [](SettingsValues& v) { v.reader.threeBeepsError = false; },
       false, true},
      {kModelTQ480, "reader.tracks.0.prefix=a=b", [](SettingsValues& v) { v.reader.tracks[0].prefix = "a=b"; }, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    SettingsValues values = FreshValues(c.model);
    SettingsValues expected = values;
    c.expect(expected);
    // ApplyAssignments changes values in place and returns what it changed or why it refused.
    const SettingsChange change = ApplyAssignments(values, *FindModel(c.model), {c.assignment});
    EXPECT_EQ(change.refusal, "");
    EXPECT_EQ(change.keyboardChanged, c.keyboard);
    EXPECT_EQ(change.readerChanged, c.reader);
    EXPECT_EQ(values.keyboard, expected.keyboard);
    EXPECT_EQ(values.reader, expected.reader);
  }
}

// Refused values keep usageError false. Unknown names and a missing '=' set it to true.
TEST(SettingsPathsTest, RefusalsSayWhyAndTellUsageFromValue) {
  struct Case {
    std::int32_t model;
    std::string assignment;
    std::string message;
    bool usage;
  };
  // Texts are checked twice. The escape check gives the dialog's message, naming tracks from 1.
  // The box length counts typed characters, so "[CR]X" is five characters against the card
  // prefix's four, although it would store in two bytes. A raw 0xE9 byte is not valid UTF-8, and
  // the euro sign lies above U+00FF.
  const Case cases[] = {
      // the dialog's own messages
      {kModelTQ480, "reader.tracks.0.field_terminator=[", "Track1 field terminator error!", false},
      {kModelTQ480, "reader.tracks.1.prefix=A[XB", "Track2 prefix string error!", false},
      {kModelTQ480, "reader.tracks.2.suffix=[cr]", "Track3 suffix string error!", false},
      {kModelTQ480, "reader.card_prefix=[C", "Card data prefix string error!", false},
      {kModelTQ480, "reader.card_suffix=[[[", "Card data suffix string error!", false},
      // what the boxes, lists and the arrow control do not take
      {kModelTQ480, "reader.card_prefix=[CR]X", "reader.card_prefix: the box takes at most 4 characters.", false},
      {kModelTQ480, "reader.tracks.0.prefix=123456789", "reader.tracks.0.prefix: the box takes at most 8 characters.",
       false},
      {kModelTQ480, "reader.tracks.1.field_terminator=[CR]",
       "reader.tracks.1.field_terminator: the box takes at most 1 character.", false},
      {kModelTQ480, "reader.tracks.0.suffix=\xE2\x82\xAC",
       "reader.tracks.0.suffix: only characters U+0001 to U+00FF can be stored, one byte each (the value is read as "
       "UTF-8).",
       false},
      {kModelTQ480, "reader.tracks.0.suffix=\xE9",
       "reader.tracks.0.suffix: only characters U+0001 to U+00FF can be stored, one byte each (the value is read as "
       "UTF-8).",
       false},
      {kModelTQ480, "keyboard.inter_character_delay=0",
       "keyboard.inter_character_delay: Please enter an integer between 1 and 250.", false},
      {kModelTQ480, "keyboard.inter_character_delay=251",
       "keyboard.inter_character_delay: Please enter an integer between 1 and 250.", false},
      {kModelTQ480, "keyboard.inter_character_delay=2x",
       "keyboard.inter_character_delay: Please enter an integer between 1 and 250.", false},
      {kModelTQ480, "keyboard.inter_character_delay=",
       "keyboard.inter_character_delay: Please enter an integer between 1 and 250.", false},
      {kModelTQ480, "keyboard.beep_on_key=1", "keyboard.beep_on_key: a check box is true or false, not \"1\".", false},
      {kModelMV110, "keyboard.rs232.baud=1200",
       "keyboard.rs232.baud: \"1200\" is not in the list; choose one of \"2400\", \"4800\", \"9600\", \"19200\".",
       false},
      {kModelMV110, "keyboard.rs232.bits=8",
       "keyboard.rs232.bits: \"8\" is not in the list; choose one of \"7 Bits\", \"8 Bits\".", false},
      {kModelTQ480, "reader.error_mode=skip",
       "reader.error_mode: \"skip\" is not in the list; choose one of \"Skip output of track with error\", \"No data "
       "output with any error\".",
       false},
      // settings the model does not have
      {kModelTQ210, "keyboard.rs232.baud=9600",
       "keyboard.rs232.baud: the TQ210 has no RS232 port; its settings are shown for MV110 and MV130 only.", false},
      {kModelMV110, "reader.beep_good_read=true", "reader.beep_good_read: the MV110 has no magnetic stripe reader.",
       false},
      {kModelMV130, "reader.tracks.0.prefix=x", "reader.tracks.0.prefix: the MV130 has no magnetic stripe reader.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    SettingsValues values = FreshValues(c.model);
    const SettingsValues before = values;
    const SettingsChange change = ApplyAssignments(values, *FindModel(c.model), {c.assignment});
    EXPECT_EQ(change.refusal, c.message);
    EXPECT_EQ(change.usageError, c.usage);
    // A refused assignment must leave both halves exactly as they were.
    EXPECT_EQ(values.keyboard, before.keyboard);
    EXPECT_EQ(values.reader, before.reader);
  }

  // Track indexes must be a single digit from 0 to 2, so "3", "x" and "00" are unknown. The last
  // part of the name must also be a known member.
  const std::string names[] = {"bogus", "keyboard.beep", "keyboard.rs232.speed", "reader.tracks.3.prefix",
                               "reader.tracks.0.name", "reader.tracks.x.data", "reader.tracks.00.data", "model"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    SettingsValues values = FreshValues(kModelTQ480);
    const SettingsChange change = ApplyAssignments(values, *FindModel(kModelTQ480), {name + "=true"});
    EXPECT_TRUE(change.usageError);
    // rfind with position 0 tests only whether the refusal starts with this text, so the message
    // may go on after the name.
    EXPECT_EQ(change.refusal.rfind("Unknown setting \"" + name + "\"", 0), 0u) << change.refusal;
  }
  SettingsValues values = FreshValues(kModelTQ480);
  const SettingsChange noEquals = ApplyAssignments(values, *FindModel(kModelTQ480), {"keyboard.beep_on_key"});
  EXPECT_TRUE(noEquals.usageError);
  EXPECT_EQ(noEquals.refusal, "--set wants NAME=VALUE, not \"keyboard.beep_on_key\".");
}

TEST(SettingsPathsTest, ARefusalAfterAcceptedAssignmentsStopsTheWholeChange) {
  SettingsValues values = FreshValues(kModelTQ480);
  const SettingsChange change = ApplyAssignments(
      values, *FindModel(kModelTQ480), {"keyboard.beep_on_key=false", "reader.tracks.0.prefix=[", "reader.lrc=1"});
  EXPECT_EQ(change.refusal, "Track1 prefix string error!");
  EXPECT_FALSE(change.usageError);
}

// Each byte is taken as a Latin-1 character.
TEST(SettingsPathsTest, JsonStringsEscapeWhatJsonMustAndKeepLatin1AsItsCharacters) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"%B", "\"%B\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\x01\x1F", "\"\\u0001\\u001f\""},
      // JSON's short escapes where it has one; DEL needs no escape.
      {"\b\t\n\f\r\x7F", "\"\\b\\t\\n\\f\\r\x7F\""},
      {"\xE9\xFF\x80", "\"\xC3\xA9\xC3\xBF\xC2\x80\""},
      {"[CR]", "\"[CR]\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(JsonString(c.bytes), c.json);
  }
}

TEST(SettingsPathsTest, LeavesAreTheJsonValuesInItsOrderUnderTheNamesSetTakes) {
  std::vector<std::pair<std::string, std::string>> leaves;
  for (const SettingsLeaf& leaf : SettingsLeaves(FreshValues(kModelMV110), *FindModel(kModelMV110))) {
    leaves.emplace_back(leaf.path, leaf.value);
  }
  // The MV110 has no reader, so only keyboard leaves appear. Check boxes and numbers are bare, and
  // list choices are quoted strings.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"keyboard.opos_jpos", "true"},
      {"keyboard.send_break_code", "true"},
      {"keyboard.beep_on_key", "true"},
      {"keyboard.no_beep_when_undefined", "false"},
      {"keyboard.translate_set2", "true"},
      {"keyboard.alt_number_entry", "false"},
      {"keyboard.typematic_scan_code", "false"},
      {"keyboard.typematic_ascii", "false"},
      {"keyboard.inter_character_delay", "2"},
      {"keyboard.rs232.use_port", "false"},
      {"keyboard.rs232.baud", "\"9600\""},
      {"keyboard.rs232.parity", "\"NONE\""},
      {"keyboard.rs232.bits", "\"8 Bits\""},
  };
  EXPECT_EQ(leaves, expected);

  // Every leaf of every model can be set by its path to the value shown (texts without their quotes).
  for (const KeyboardModel& model : AllModels()) {
    SCOPED_TRACE(std::string(model.name));
    const std::vector<SettingsLeaf> all = SettingsLeaves(FreshValues(model.code), model);
    // Reader models expect 9 keyboard leaves plus 29 reader leaves. The 29 are five flags and
    // three texts for each of three tracks (24), plus card prefix, card suffix, error mode and the
    // two beeps. Other models expect 9 keyboard leaves plus 4 RS232 leaves.
    EXPECT_EQ(all.size(), model.magneticReader ? 9u + 29u : 13u);
    for (const SettingsLeaf& leaf : all) {
      // Quoted values lose their first and last characters. Bare values are used as they are.
      const std::string value = leaf.value.starts_with('"') ? leaf.value.substr(1, leaf.value.size() - 2) : leaf.value;
      // Each leaf is applied to new values, so one accepted assignment cannot affect the next.
      SettingsValues values = FreshValues(model.code);
      EXPECT_EQ(ApplyAssignments(values, model, {leaf.path + "=" + value}).refusal, "") << leaf.path;
    }
  }
}

}  // namespace
}  // namespace zarvo
