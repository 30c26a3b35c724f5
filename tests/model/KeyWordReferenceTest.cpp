// The key word reference: the whole text as users see it, and that every word in it is one the codec takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ExpectedKeyWordReference.h"
#include "KeyCodec.h"
#include "KeyWordReference.h"
#include "KeyWords.h"

namespace zarvo {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The key word of every entry line: from the blank that starts it to the first tab.
std::vector<std::string> ListedWords(const std::string& text) {
  std::vector<std::string> words;
  for (const std::string& line : Lines(text)) {
    if (line.size() < 2 || line[0] != ' ' || line[1] != '[') continue;
    words.push_back(line.substr(1, line.find('\t') - 1));
  }
  return words;
}

TEST(KeyWordReferenceTest, TextIsExactlyTheReferenceByteForByte) {
  const std::string& text = KeyWordReferenceText();
  // Line by line first, so a difference names its line; then the whole, which also covers the final newline.
  const std::vector<std::string> actual = Lines(text);
  const std::vector<std::string> expected = Lines(testing::kExpectedKeyWordReference);
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
  }
  EXPECT_EQ(actual.size(), expected.size());
  EXPECT_EQ(text, testing::kExpectedKeyWordReference);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text.find("brackets.  For example"), std::string::npos) << "two blanks after the full stop";
}

TEST(KeyWordReferenceTest, GroupsAndTextAgree) {
  const auto groups = KeyWordReferenceGroups();
  ASSERT_EQ(groups.size(), 7u);
  const std::size_t sizes[] = {12, 12, 17, 3, 16, 21, 2};
  std::string body;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    EXPECT_EQ(groups[g].size(), sizes[g]);
    for (const KeyWordReferenceEntry& entry : groups[g]) {
      SCOPED_TRACE(entry.word);
      EXPECT_GE(entry.tabs, 1);
      EXPECT_LE(entry.tabs, 3);
      EXPECT_FALSE(entry.description.empty());
      body += " " + entry.word + std::string(static_cast<std::size_t>(entry.tabs), '\t') + entry.description + "\n";
    }
    body += "\n";
  }
  EXPECT_NE(KeyWordReferenceText().find(body), std::string::npos);
}

TEST(KeyWordReferenceTest, ListsTheWordsTheInputDialogLeavesOutAndNoEmptyEntry) {
  const std::vector<std::string> words = ListedWords(KeyWordReferenceText());
  const std::set<std::string> listed(words.begin(), words.end());
  for (const char* word : {"[Forward]", "[Backward]", "[0E0]", "[0F0]", "[PADEnter]", "[F12]", "[PAD.]"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(listed.count(word), 1u);
  }
  EXPECT_EQ(listed.size(), words.size()) << "a word is listed twice";
  for (const auto& group : KeyWordReferenceGroups()) {
    for (const KeyWordReferenceEntry& entry : group) {
      EXPECT_GT(entry.word.size(), 2u) << "empty entry";
    }
  }
  // Every line between the rule and the note is an entry or a group's closing empty line.
  const std::vector<std::string> lines = Lines(KeyWordReferenceText());
  ASSERT_GE(lines.size(), 5u);
  for (std::size_t i = 2; i + 3 < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    if (lines[i].empty()) {
      EXPECT_FALSE(lines[i - 1].empty()) << "two empty lines in a row: an empty group";
      continue;
    }
    ASSERT_GE(lines[i].size(), 4u);
    EXPECT_EQ(lines[i].substr(0, 2), " [");
    const std::size_t tab = lines[i].find('\t');
    ASSERT_NE(tab, std::string::npos);
    EXPECT_EQ(lines[i][tab - 1], ']');
    EXPECT_NE(lines[i].find_first_not_of('\t', tab), std::string::npos) << "no description";
  }
}

// A reference that lists a word the codec refuses would lead users into the wrong-word message.
TEST(KeyWordReferenceTest, EveryListedWordIsAScanCodeWordTheCodecAccepts) {
  const std::vector<std::string> words = ListedWords(KeyWordReferenceText());
  ASSERT_EQ(words.size(), 83u);
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    const Bytes bytes = ScanCodeWordBytes(word);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(ScanCodeWordLength(word), static_cast<int>(bytes.size()));
    ASSERT_NE(FindScanCodeWord(word), nullptr);
    EXPECT_TRUE(FindScanCodeWord(word)->decodes) << "the reference shows the spelling decoding writes";
    EXPECT_TRUE(IsScanCodeKeyText(word));
    // A scan-code mode key: the 0xFF marker, then the word's bytes.
    Bytes key{0xFF};
    key.insert(key.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(EncodeKeyText(word), key);
  }
}

// Groups 1 and 5 come from the scan-code tables; their words must be exactly the F and keypad words there.
TEST(KeyWordReferenceTest, FunctionAndKeypadGroupsCoverTheirWordsInTheTables) {
  const auto groups = KeyWordReferenceGroups();
  ASSERT_EQ(groups.size(), 7u);
  std::set<std::string> functionKeys, keypadKeys;
  for (KeyWordFamily family : {KeyWordFamily::SingleByte, KeyWordFamily::MultiByte}) {
    for (const KeyWord& entry : KeyWordsOf(family)) {
      const std::string word(entry.word);
      if (word.size() >= 4 && word.substr(0, 2) == "[F" && word[2] >= '0' && word[2] <= '9') functionKeys.insert(word);
      if (word.substr(0, 4) == "[PAD") keypadKeys.insert(word);
    }
  }
  std::set<std::string> listedFunction, listedKeypad;
  for (const auto& entry : groups[0]) listedFunction.insert(entry.word);
  for (const auto& entry : groups[4]) listedKeypad.insert(entry.word);
  EXPECT_EQ(listedFunction, functionKeys);
  EXPECT_EQ(listedKeypad, keypadKeys);
}

}  // namespace
}  // namespace zarvo
