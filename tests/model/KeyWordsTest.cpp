/*
 * Checks the scan-code word tables and their lookups: the bytes each word stands for, the one word
 * each single byte or 0xE0-prefixed byte decodes to, and the size of each family. The table test
 * walks every row of the four scan-code families and requires ScanCodeWordBytes,
 * ScanCodeWordLength and FindScanCodeWord to agree with the row. A new row that repeats a word or
 * decodes to another code therefore fails. Delay words are checked over their whole range from 1
 * to 250.
 */
#include "KeyWords.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace zarvo {
namespace {

// Function is left out: of its words, only [Separator] has scan-code bytes.
constexpr KeyWordFamily kScanCodeFamilies[] = {KeyWordFamily::SingleByte, KeyWordFamily::MultiByte,
                                               KeyWordFamily::Consumer, KeyWordFamily::Prefix};

// ScanCodeWordLength must equal the byte count here, so an empty row also checks a length of 0.
struct WordBytesCase {
  std::string word;
  Bytes bytes;  // empty: not a scan-code word
};

TEST(ScanCodeWordBytesTest, GivesTheBytesOfScanCodeWordsAndNothingForOtherWords) {
  // Only some words have two spellings: [a] and [A] share 0x1E, but [f1] and [Esc] are refused.
  // Delay values take at most three digits and must be 1 to 250, so [Delay007] is accepted and
  // [Delay0250] is not. [CR], [Caps] and [ShiftLevel1] are ASCII mode words and have no scan-code
  // bytes.
  const WordBytesCase cases[] = {
      {"[a]", {0x1E}},
      {"[A]", {0x1E}},
      {"[!]", {0x02}},
      {"[:]", {0x27}},
      {"[\"]", {0x28}},
      {"[\\]", {0x2B}},
      {"[|]", {0x2B}},
      {"[ESC]", {0x01}},
      {"[Alt+PrintScreen]", {0x54}},
      {"[F12]", {0x58}},
      {"[Mute]", {0xE0, 0x20}},
      {"[MediaSelect]", {0xE0, 0x6D}},
      {"[PADEnter]", {0xE0, 0x1C}},
      {"[PrintScreen]", {0xE0, 0x2A, 0xE0, 0x37}},
      {"[Ctrl+PrintScreen]", {0xE0, 0x37}},
      {"[PauseBreak]", {0xE1, 0x1D, 0x45}},
      {"[0E0]", {0xE0}},
      {"[0F0]", {0xF0}},
      {"[Separator]", {0xFE}},
      {"[Delay1]", {0xFD, 0x01}},
      {"[Delay250]", {0xFD, 0xFA}},
      {"[Delay007]", {0xFD, 0x07}},
      // not words, or not scan-code words
      {"[f1]", {}},
      {"[Esc]", {}},
      {"[F13]", {}},
      {"[Delay0]", {}},
      {"[Delay000]", {}},
      {"[Delay251]", {}},
      {"[Delay1234]", {}},
      {"[Delay0250]", {}},
      {"[Delay]", {}},
      {"[Delay5x]", {}},
      {"[CR]", {}},
      {"[Caps]", {}},
      {"[ShiftLevel1]", {}},
      {"F1", {}},
      {"[F1", {}},
      {"[]", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ScanCodeWordBytes(c.word), c.bytes);
    EXPECT_EQ(ScanCodeWordLength(c.word), static_cast<int>(c.bytes.size()));
  }
}

TEST(WordForScanCodeTest, GivesTheDecodingWordOfOneByte) {
  // The spelling decoding writes is upper case and unshifted, so 0x02 is [1] though [!] also
  // encodes to it. Bytes with no word give an empty view.
  const std::pair<std::uint8_t, std::string_view> cases[] = {
      {0x01, "[ESC]"}, {0x02, "[1]"},       {0x27, "[;]"},           {0x28, "[']"},         {0x2B, "[\\]"},
      {0x1E, "[A]"},   {0x10, "[Q]"},       {0x32, "[M]"},           {0x44, "[F10]"},       {0x57, "[F11]"},
      {0x58, "[F12]"}, {0x54, "[Alt+PrintScreen]"}, {0xF0, "[0F0]"}, {0xFE, "[Separator]"},
      {0x00, ""},      {0x55, ""},          {0x56, ""},              {0x59, ""},            {0xDF, ""},
      {0xE0, ""},      {0xE1, ""},          {0xFC, ""},              {0xFD, ""},            {0xFF, ""},
  };
  for (const auto& [code, word] : cases) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_EQ(WordForScanCode(code), word);
  }
}

TEST(WordForExtendedScanCodeTest, GivesTheWordOfTheByteAfterThePrefix) {
  // 0x2A, the second byte of [PrintScreen]'s four, has no word of its own after the prefix.
  const std::pair<std::uint8_t, std::string_view> cases[] = {
      {0x1C, "[PADEnter]"}, {0x37, "[Ctrl+PrintScreen]"}, {0x5D, "[Menu]"}, {0x10, "[Backward]"},
      {0x20, "[Mute]"},     {0x6D, "[MediaSelect]"},      {0x2A, ""},       {0x1D, "[RightCtrl]"},
      {0x00, ""},           {0x3B, ""},                   {0x45, ""},       {0xF0, ""},
  };
  for (const auto& [code, word] : cases) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_EQ(WordForExtendedScanCode(code), word);
  }
}

TEST(KeyWordTablesTest, EveryScanCodeWordLooksUpToItsOwnRowAndDecodesBackToOneWord) {
  // The set runs across all four families, so a word repeated in another family is caught too.
  std::set<std::string_view> words;
  for (KeyWordFamily family : kScanCodeFamilies) {
    for (const KeyWord& entry : KeyWordsOf(family)) {
      SCOPED_TRACE(std::string(entry.word));
      EXPECT_TRUE(words.insert(entry.word).second) << "word listed twice";
      const Bytes bytes(entry.bytes, entry.bytes + entry.length);
      EXPECT_EQ(ScanCodeWordBytes(entry.word), bytes);
      EXPECT_EQ(ScanCodeWordLength(entry.word), entry.length);
      ASSERT_NE(FindScanCodeWord(entry.word), nullptr);
      EXPECT_EQ(FindScanCodeWord(entry.word)->word, entry.word);
      // No row may hold a zero, since a zero ends a key in the image.
      for (std::uint8_t i = 0; i < entry.length; ++i) EXPECT_NE(entry.bytes[i], 0x00);
      // For single-byte rows, decodes is true exactly for the spelling WordForScanCode writes, and
      // an "also" spelling must encode to the same byte as that spelling.
      if (family == KeyWordFamily::SingleByte) {
        const std::string_view decoded = WordForScanCode(entry.bytes[0]);
        EXPECT_EQ(decoded == entry.word, entry.decodes);
        EXPECT_EQ(ScanCodeWordBytes(decoded), bytes) << "an also-spelling decodes to another code";
      }
      if ((family == KeyWordFamily::MultiByte || family == KeyWordFamily::Consumer) && entry.length == 2) {
        EXPECT_EQ(entry.bytes[0], 0xE0);
        EXPECT_EQ(WordForExtendedScanCode(entry.bytes[1]), entry.word);
      }
    }
  }
}

TEST(KeyWordTablesTest, FamiliesHoldTheWholeVocabulary) {
  std::map<KeyWordFamily, int> decodingWords;
  for (KeyWordFamily family : kScanCodeFamilies) {
    for (const KeyWord& entry : KeyWordsOf(family)) decodingWords[family] += entry.decodes ? 1 : 0;
  }
  // 0x01 to 0x54 is 84 codes, and 0x57 and 0x58 make 86.
  EXPECT_EQ(decodingWords[KeyWordFamily::SingleByte], 86);  // 0x01 to 0x54, 0x57, 0x58
  EXPECT_EQ(KeyWordsOf(KeyWordFamily::SingleByte).size(), 86u + 45u);  // with the "also" spellings
  EXPECT_EQ(KeyWordsOf(KeyWordFamily::MultiByte).size(), 21u);
  EXPECT_EQ(KeyWordsOf(KeyWordFamily::Consumer).size(), 21u);
  EXPECT_EQ(KeyWordsOf(KeyWordFamily::Prefix).size(), 2u);
  EXPECT_EQ(KeyWordsOf(KeyWordFamily::Function).size(), 3u);
  EXPECT_EQ(NumberedFunctionWords().size(), 2u);
}

TEST(KeyWordTablesTest, FunctionWordsAreScanCodeWordsOnlyForTheSeparatorAndDelays) {
  for (const KeyWord& entry : KeyWordsOf(KeyWordFamily::Function)) {
    SCOPED_TRACE(std::string(entry.word));
    EXPECT_EQ(ScanCodeWordLength(entry.word), entry.word == "[Separator]" ? 1 : 0);
  }
  for (int n = 1; n <= 250; ++n) {
    const std::string word = "[Delay" + std::to_string(n) + "]";
    SCOPED_TRACE(word);
    // The value byte is n itself, so [Delay250] is FD FA, since 250 is 0xFA.
    EXPECT_EQ(ScanCodeWordBytes(word), (Bytes{0xFD, static_cast<std::uint8_t>(n)}));
    EXPECT_EQ(DelayWordValue(word), n);
  }
}

}  // namespace
}  // namespace zarvo
