// Generated texts built from the whole vocabulary: what a text takes must be what it encodes to, and a text
// written the way decoding writes it must come back unchanged through the image bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KeyCodec.h"
#include "KeyWords.h"

namespace zarvo {
namespace {

std::string DecodeOne(const Bytes& encoded) {
  Bytes content = encoded;
  content.push_back(0x00);
  const DecodedKey key = DecodeKeyContent(content, 0, content.size());
  EXPECT_EQ(key.nextOffset, content.size());
  return key.text;
}

// Scan-code words as decoding writes them.
std::vector<std::string> CanonicalScanCodeWords() {
  std::vector<std::string> words;
  for (KeyWordFamily family : {KeyWordFamily::SingleByte, KeyWordFamily::MultiByte, KeyWordFamily::Consumer}) {
    for (const KeyWord& entry : KeyWordsOf(family)) {
      if (entry.decodes) words.emplace_back(entry.word);
    }
  }
  words.emplace_back("[0F0]");
  words.emplace_back("[0E0][0F0]");  // a lone 0xE0 takes the next byte with it
  words.emplace_back("[Separator]");
  for (int n = 1; n <= 250; ++n) words.push_back("[Delay" + std::to_string(n) + "]");
  return words;
}

// Pieces of ASCII mode text as decoding writes them.
std::vector<std::string> CanonicalAsciiPieces() {
  std::vector<std::string> pieces{"[[", "]]", "[CR]", "[Caps]", "[Separator]"};
  for (int n = 1; n <= 250; ++n) pieces.push_back("[Delay" + std::to_string(n) + "]");
  for (int c = 1; c < 256; ++c) {
    // these bytes come back as words or take following bytes with them
    if (c == 0x0D || c == '[' || c == ']' || c >= 0xFD) continue;
    pieces.emplace_back(1, static_cast<char>(c));
  }
  return pieces;
}

void ExpectRoundTrip(const std::string& text) {
  SCOPED_TRACE(text);
  ASSERT_TRUE(IsValidKeyText(text));
  const Bytes encoded = EncodeKeyText(text);
  EXPECT_EQ(EncodedKeyLength(text), static_cast<int>(encoded.size()));
  EXPECT_EQ(DecodeOne(encoded), text);
}

TEST(KeyCodecRoundTripTest, EveryWordAloneComesBack) {
  for (const std::string& word : CanonicalScanCodeWords()) ExpectRoundTrip(word);
  for (const std::string& piece : CanonicalAsciiPieces()) ExpectRoundTrip(piece);
  for (int level = 1; level <= 9; ++level) ExpectRoundTrip("[ShiftLevel" + std::to_string(level) + "]");
}

TEST(KeyCodecRoundTripTest, OtherSpellingsComeBackAsTheDecodingWord) {
  for (const KeyWord& entry : KeyWordsOf(KeyWordFamily::SingleByte)) {
    const std::string word(entry.word);
    SCOPED_TRACE(word);
    const Bytes encoded = EncodeKeyText(word);
    EXPECT_EQ(EncodedKeyLength(word), 2);
    EXPECT_EQ(DecodeOne(encoded), WordForScanCode(entry.bytes[0]));
  }
  const std::pair<std::string, std::string> delays[] = {{"[Delay007]", "[Delay7]"}, {"[Delay05]", "[Delay5]"}};
  for (const auto& [written, decoded] : delays) EXPECT_EQ(DecodeOne(EncodeKeyText(written)), decoded);
}

TEST(KeyCodecRoundTripTest, GeneratedSequencesComeBack) {
  const std::vector<std::string> scanWords = CanonicalScanCodeWords();
  const std::vector<std::string> asciiPieces = CanonicalAsciiPieces();
  std::mt19937 generator(176);
  for (int round = 0; round < 2000; ++round) {
    const bool scanCode = round % 2 == 0;
    const std::vector<std::string>& pieces = scanCode ? scanWords : asciiPieces;
    std::string text;
    const int count = 1 + static_cast<int>(generator() % 12);
    for (int i = 0; i < count; ++i) {
      const std::string& piece = pieces[generator() % pieces.size()];
      // "]]" right after a word would be read as an escape inside that word: the grammar has no way to
      // write a "]" character straight after a word, so such a text is not what decoding writes.
      const bool afterWord = text.size() > 1 && text.back() == ']' && text[text.size() - 2] != ']';
      if (piece == "]]" && afterWord) continue;
      text += piece;
    }
    ExpectRoundTrip(text);
  }
}

}  // namespace
}  // namespace zarvo
