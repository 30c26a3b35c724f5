// The card reader's string fields: bytes to text with the escapes, the writing rule and the field check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ReaderStringField.h"

namespace zarvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Field(std::size_t length, std::string_view text) {
  Bytes field(length, 0xAA);
  WriteStringField(field, text);
  return field;
}

// Exactly sized heap copy, so AddressSanitizer sees a read past the field's end.
std::string Read(const Bytes& field) {
  auto copy = std::make_unique<std::uint8_t[]>(field.size());
  std::copy(field.begin(), field.end(), copy.get());
  return ReadStringField(std::span<const std::uint8_t>(copy.get(), field.size()));
}

TEST(ReaderStringFieldTest, ReadingGivesTheTextWithItsEscapes) {
  struct Case {
    const char* what;
    Bytes field;
    std::string text;
    std::string shown;  // what the edit box shows
  };
  const Case cases[] = {
      {"the stored empty string", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, std::string(1, '\0'), ""},
      {"an erased field", Bytes(8, 0xFF), "", ""},
      {"eight characters fill the field", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFGH", "ABCDEFGH"},
      {"letters and a carriage return", {0x41, 0x42, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "AB[CR]", "AB[CR]"},
      {"all four escapes", {0x0D, 0x0A, 0x09, 0x5B}, "[CR][LF][TB][[", "[CR][LF][TB][["},
      {"an escape in the last byte", {'1', '2', '3', '4', '5', '6', '7', 0x09}, "1234567[TB]", "1234567[TB]"},
      {"bytes after the 0xFF end are not read", {0x41, 0xFF, 0x42, 0x43, 0x0D, 0x00, 0x5B, 0x44}, "A", "A"},
      {"a 0x00 inside ends what the box shows", {0x41, 0x00, 0x42, 0xFF}, std::string("A\0B", 3), "A"},
      {"bytes 0x80 to 0xFE are their own characters", {0x80, 0xE9, 0xFE, 0xFF}, "\x80\xE9\xFE", "\x80\xE9\xFE"},
      {"a one-byte terminator", {0x2C}, ",", ","},
      {"an erased terminator", {0xFF}, "", ""},
      {"a stray closing bracket", {']', 'C', 'R', 0xFF}, "]CR", "]CR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = Read(c.field);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(EditBoxText(text), c.shown);
  }
}

TEST(ReaderStringFieldTest, WritingFollowsTheKeyboardToolsRule) {
  struct Case {
    const char* text;
    std::size_t length;
    Bytes bytes;
  };
  constexpr std::uint8_t F = 0xFF;
  const Case cases[] = {
      // letters and escapes
      {"AB[CR]", 8, {0x41, 0x42, 0x0D, F, F, F, F, F}},
      {"[[x", 8, {0x5B, 0x78, F, F, F, F, F, F}},
      {"", 8, {0x00, F, F, F, F, F, F, F}},
      {"ABCDEFGH", 8, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
      {"[LF][TB]", 8, {0x0A, 0x09, F, F, F, F, F, F}},
      {"1234567[CR]", 8, {'1', '2', '3', '4', '5', '6', '7', 0x0D}},
      {"[CR][CR][CR][CR]", 4, {0x0D, 0x0D, 0x0D, 0x0D}},
      {"\xE9", 4, {0xE9, F, F, F}},
      // a "[" that begins no escape leaves its byte at 0xFF and swallows what was read while matching
      {"A[XB", 8, {0x41, F, 0x42, F, F, F, F, F}},
      {"[", 1, {F}},
      {"A[", 8, {0x41, F, F, F, F, F, F, F}},
      {"[CXY", 8, {F, 'Y', F, F, F, F, F, F}},
      {"[CRXY", 8, {F, 'Y', F, F, F, F, F, F}},
      {"[LFX", 8, {F, F, F, F, F, F, F, F}},
      {"[TB", 8, {F, F, F, F, F, F, F, F}},
      {"[T", 8, {F, F, F, F, F, F, F, F}},
      {"[cr]", 8, {F, 'r', ']', F, F, F, F, F}},
      {"[[[", 8, {0x5B, F, F, F, F, F, F, F}},
      {"[C]Z", 8, {F, 'Z', F, F, F, F, F, F}},
      {"[]", 4, {F, F, F, F}},
      // never more bytes than the field has, whatever the text
      {"ABCDEFGHIJ", 8, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
      {"XY", 1, {'X'}},
      {"[CR][LF]", 1, {0x0D}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Field(c.length, c.text), c.bytes);
  }
}

TEST(ReaderStringFieldTest, TextsWrittenAndReadBackAsTheyWere) {
  struct Case {
    const char* text;
    std::size_t length;
    const char* readBack;
  };
  const Case cases[] = {
      {"AB[CR]", 8, "AB[CR]"}, {"[[x", 8, "[[x"},   {"", 8, ""},     {"%B", 4, "%B"},
      {"[TB]", 1, "[TB]"},     {"A[XB", 8, "A"},   {"[", 1, ""},    {"12345678", 8, "12345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EditBoxText(Read(Field(c.length, c.text))), c.readBack);
  }
}

TEST(ReaderStringFieldTest, FieldCheckWantsKnownEscapesAndNoMoreBytesThanTheField) {
  struct Case {
    const char* text;
    std::size_t length;
    bool fits;
  };
  const Case cases[] = {
      {"", 1, true},          {",", 1, true},         {"[CR]", 1, true},     {"[[", 1, true},
      {"[", 1, false},        {"ab", 1, false},       {"[CR][LF]", 1, false}, {"ABCD", 4, true},
      {"ABCDE", 4, false},    {"[CR]ABC", 4, true},   {"[CR]ABCD", 4, false}, {"ABCDEFGH", 8, true},
      {"ABCDEFGHI", 8, false}, {"A[XB", 8, false},    {"[cr]", 8, false},    {"[C", 8, false},
      {"[CR", 8, false},      {"[LF]x[TB]", 8, true}, {"x]", 8, true},       {"[[[", 8, false},
      {"[[[[", 8, true},      {"\xE9\xFE", 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.length));
    EXPECT_EQ(StringFieldTextFits(c.text, c.length), c.fits);
  }
}

// A field read into its edit box and written back keeps its bytes up to the first 0x00 or 0xFF; the rest becomes
// 0xFF, and a field that shows empty is stored as the empty string. Every pair of leading bytes of a field, and
// every one-byte terminator.
TEST(ReaderStringFieldTest, ReadingAndWritingBackChangesOnlyWhatTheBoxCannotShow) {
  for (std::size_t length : {std::size_t{1}, std::size_t{4}, std::size_t{8}}) {
    SCOPED_TRACE(length);
    int failures = 0;
    const unsigned combinations = length == 1 ? 256 : 65536;
    for (unsigned value = 0; value < combinations && failures < 5; ++value) {
      Bytes field(length, 0xFF);
      field[0] = static_cast<std::uint8_t>(value & 0xFF);
      if (length > 1) field[1] = static_cast<std::uint8_t>(value >> 8);
      if (length > 2) field[2] = 0x41;  // read only while the first two bytes are text

      Bytes expected(length, 0xFF);
      std::size_t kept = 0;
      while (kept < length && field[kept] != 0x00 && field[kept] != 0xFF) {
        expected[kept] = field[kept];
        ++kept;
      }
      if (kept == 0) expected[0] = 0x00;

      Bytes written(length, 0xAA);
      WriteStringField(written, EditBoxText(Read(field)));
      if (written != expected) {
        ++failures;
        ADD_FAILURE() << "field starting " << (value & 0xFF) << " " << (value >> 8);
      }
    }
  }
}

}  // namespace
}  // namespace zarvo
