/*
 * Checks the key-text codec against fixed cases: which texts count as ASCII mode text, scan-code
 * mode text or neither, the bytes EncodeKeyText gives for valid and invalid texts, and how
 * DecodeKeyContent reads one zero-terminated key and reports where the next begins. Every encode
 * case also checks EncodedKeyLength, so the counted length and the produced bytes cannot drift
 * apart. Decoding is checked against the bound it is given: nothing at or past it may be read, and
 * reachedEnd tells a missing terminator from a found one. A seeded random test mixes fragments to
 * hold the same rules over texts no table lists.
 */
#include "KeyCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zarvo {
namespace {

using namespace std::string_literals;

// The expected answers of both mode checks for one text; a text may be in both modes, in one, or
// in neither.
struct ValidityCase {
  std::string text;
  bool ascii;
  bool scanCode;
};

TEST(KeyTextValidityTest, TellsAsciiAndScanCodeText) {
  // The empty text and texts made only of [DelayN] (N from 1 to 250) and [Separator] are in both
  // modes; [CR], [Caps], plain characters and [ShiftLevelN] make a text ASCII only; key words such
  // as [F1] make it scan-code only. A text mixing the two, like "[CR][F1]", is neither.
  // [ShiftLevelN] must stand alone with N from 1 to 9.
  const ValidityCase cases[] = {
      {"", true, true},
      {"AB[CR]", true, false},
      {"[CR]", true, false},
      {"[Caps]", true, false},
      {"\xE9", true, false},
      {"[CR][F1]", false, false},
      {"[Delay0]", false, false},
      {"[Delay251]", false, false},
      {"[Delay1234]", false, false},
      {"[Delay250]", true, true},
      {"[Delay007]", true, true},
      {"[Delay5][Separator]", true, true},
      {"[ShiftLevel5]", true, false},
      {"[ShiftLevel9]", true, false},
      {"A[ShiftLevel5]", false, false},
      {"[ShiftLevel5]A", false, false},
      {"[ShiftLevel0]", false, false},
      {"[ShiftLevel10]", false, false},
      {"[ShiftLevel5][F1]", false, false},
      {"[[abc]]", true, false},
      {"[F1]x", false, false},
      {"x[F1]", false, false},
      {"[[F1]", false, false},
      {"[De[[lay5]", true, false},
      {"[abc[CR]", true, false},  // a "[" drops the word that was open
      {"[F1][Delay5][F2]", false, true},
      {"[0E0][0F0][F1]", false, true},
      {"[Mute]", false, true},
      {"[a][A][!]", false, true},
      {"[F1] [F2]", false, false},
      {"]", false, false},
      {"[", false, false},
      {"[]", false, false},
      {"[]]", false, false},  // "]]" is an escape, so the word stays open
      {"abc[", false, false},
      {"[F1", false, false},
      {"[f1]", false, false},
      {"A\0B"s, false, false},  // a 0 would end the key early in the image
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsAsciiKeyText(c.text), c.ascii);
    EXPECT_EQ(IsScanCodeKeyText(c.text), c.scanCode);
    // IsValidKeyText must be exactly the OR of the two mode checks, never a third rule.
    EXPECT_EQ(IsValidKeyText(c.text), c.ascii || c.scanCode);
  }
}

// One text with the bytes it must encode to; the test also requires EncodedKeyLength to equal
// their count.
struct EncodeCase {
  std::string text;
  Bytes bytes;
};

TEST(EncodeKeyTextTest, GivesTheBytesOfValidTexts) {
  // In "[F1][Delay5][F2]" the 0xFF marker comes once at the start, then 0x3B, then the delay as
  // 0xFD with its value 5, then 0x3C. [ShiftLevelN] is N+1 bytes of 0xFF, so 3 gives 4 bytes and 5
  // gives 6. "[[" is a literal '[' even inside an open word, and "[abc[CR]" drops the unclosed
  // "[abc".
  const EncodeCase cases[] = {
      {"", {}},
      {"AB[CR]", {0x41, 0x42, 0x0D}},
      {"[F1][Delay5][F2]", {0xFF, 0x3B, 0xFD, 0x05, 0x3C}},
      {"[Delay5][Separator]", {0xFD, 0x05, 0xFE}},
      {"[ShiftLevel3]", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"[ShiftLevel5]", Bytes(6, 0xFF)},
      {"[[abc]]", {0x5B, 0x61, 0x62, 0x63, 0x5D}},
      {"[De[[lay5]", {0x5B, 0xFD, 0x05}},
      {"A[Caps]", {0x41, 0xFD, 0xFC}},
      {"[Delay007]", {0xFD, 0x07}},
      {"[Delay250]", {0xFD, 0xFA}},
      {"\xE9", {0xE9}},
      {"[Mute]", {0xFF, 0xE0, 0x20}},
      {"[PrintScreen]", {0xFF, 0xE0, 0x2A, 0xE0, 0x37}},
      {"[PauseBreak][Separator][a]", {0xFF, 0xE1, 0x1D, 0x45, 0xFE, 0x1E}},
      {"[0E0][0F0][F1]", {0xFF, 0xE0, 0xF0, 0x3B}},
      {"[abc[CR]", {0x0D}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeKeyText(c.text), c.bytes);
    EXPECT_EQ(EncodedKeyLength(c.text), static_cast<int>(c.bytes.size()));
  }
}

// A text that is not valid gives the bytes of its longest leading part that is valid.
TEST(EncodeKeyTextTest, GivesTheValidLeadingPartOfAnInvalidText) {
  // "[F1][F2][CR]" keeps "[F1][F2]" and drops the [CR] that would mix modes. "[ShiftLevel5]]"
  // keeps all six bytes because only the lone trailing ']' is invalid. An unclosed word of 100000
  // characters adds nothing.
  const EncodeCase cases[] = {
      {"[F1]x", {0xFF, 0x3B}},
      {"AB[F1]", {0x41, 0x42}},
      {"abc]def", {0x61, 0x62, 0x63}},
      {"[CR][F1]", {0x0D}},
      {"A[ShiftLevel5]", {0x41}},
      {"[ShiftLevel0]", {}},
      {"[Delay0]", {}},
      {"[F1][F2][CR]", {0xFF, 0x3B, 0x3C}},
      {"A\0B"s, {0x41}},
      {"[", {}},
      {"[ShiftLevel5]]", Bytes(6, 0xFF)},
      {"[ShiftLevel5]x", Bytes(6, 0xFF)},
      {"AB[CR]]", {0x41, 0x42, 0x0D}},
      {"[F1]]]", {0xFF, 0x3B}},
      {"AB[" + std::string(100000, 'x'), {0x41, 0x42}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeKeyText(c.text), c.bytes);
    EXPECT_EQ(EncodedKeyLength(c.text), static_cast<int>(c.bytes.size()));
  }
}

TEST(EncodeKeyTextTest, AnyTextGivesARunOfNonZeroBytesOfTheCountedLength) {
  const std::vector<std::string> fragments = {
      "A", "z", " ", "[", "]", "[[", "]]", "[F1]", "[CR]", "[Caps]", "[Delay", "0", "5", "251", "]",
      "[Separator]", "[ShiftLevel", "[Mute]", "[PrintScreen]", "\xFF", "\xFD", "\xFE", "\xE0", "\0"s, "[0E0]",
      "[ShiftLevel5]", "[ShiftLevel2", "[Delay7]]", "[F1]]", "[CR]]"};
  std::mt19937 generator(20130517);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    // Between 0 and 7 fragments, so the empty text is drawn too.
    const int parts = static_cast<int>(generator() % 8);
    for (int i = 0; i < parts; ++i) text += fragments[generator() % fragments.size()];
    SCOPED_TRACE(text);
    EXPECT_EQ(IsValidKeyText(text), IsAsciiKeyText(text) || IsScanCodeKeyText(text));
    const Bytes bytes = EncodeKeyText(text);
    // A zero byte would end the key early in the image, even when the text holds a raw 0
    // character.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x00), 0);
    EXPECT_EQ(EncodedKeyLength(text), static_cast<int>(bytes.size()));
    // Always what the longest valid leading part of the text stands for.
    std::size_t length = text.size();
    while (!IsValidKeyText(std::string_view(text).substr(0, length))) --length;
    // The loop above ends at length 0 at the latest, because the empty text is valid.
    EXPECT_EQ(bytes, EncodeKeyText(std::string_view(text).substr(0, length)));
  }
}

// Each call encodes its text on its own and appends, with its own 0xFF marker. The 0x41 already
// there stays first, [ShiftLevel1] adds two 0xFF bytes, and the 'x' after the last [F1] is dropped
// as in EncodeKeyText.
TEST(AppendEncodedKeyTextTest, AppendsAfterWhatIsThere) {
  Bytes out{0x41};
  AppendEncodedKeyText("[F1]", out);
  AppendEncodedKeyText("[ShiftLevel1]", out);
  AppendEncodedKeyText("[F1]x", out);
  EXPECT_EQ(out, (Bytes{0x41, 0xFF, 0x3B, 0xFF, 0xFF, 0xFF, 0x3B}));
}

TEST(EncodedKeyLengthTest, CountsWordsAndTheScanCodeMarker) {
  // The scan-code marker counts once per text: [Mute] is 1 + 2 bytes and "[a][b][Separator]" is 1
  // + 3. ASCII text has no marker, so "[[" is 1.
  const std::pair<std::string, int> cases[] = {
      {"", 0}, {"[Mute]", 3}, {"[PrintScreen]", 5}, {"[PauseBreak]", 4}, {"[ShiftLevel5]", 6},
      {"[Caps]", 2}, {"[Delay9][CR]", 3}, {"[a][b][Separator]", 4}, {"[[", 1},
  };
  for (const auto& [text, length] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(EncodedKeyLength(text), length);
  }
}

TEST(ToDecimalDisplayTest, ShowsEveryCharacterAsItsCode) {
  // Each plain character becomes its decimal code in brackets ('A' is [65], 0xE9 is [233], "[[" is
  // [91]). Words stay as written, even the spelling [Delay007]. Any text that is not ASCII mode
  // text gives an empty string.
  const std::pair<std::string, std::string> cases[] = {
      {"A[Caps]\xE9", "[65][Caps][233]"},
      {"[[", "[91]"},
      {"]]", "[93]"},
      {"[Delay007]", "[Delay007]"},
      {"[ShiftLevel5]", "[ShiftLevel5]"},
      {"[De[[lay5]", "[91][Delay5]"},
      {"a b[CR][Separator]", "[97][32][98][CR][Separator]"},
      {"", ""},
      // not ASCII mode text
      {"[F1]", ""},
      {"]", ""},
      {"[CR", ""},
      {"AB[Delay0]", ""},
  };
  for (const auto& [text, display] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ToDecimalDisplay(text), display);
  }
}

// nextOffset is one past the terminator that ended the key.
struct DecodeCase {
  Bytes bytes;
  std::string text;
  std::size_t nextOffset;
};

TEST(DecodeKeyContentTest, GivesTheTextAndTheOffsetAfterTheTerminator) {
  // A delay takes its value byte even when it is 0, so the next zero ends the key. A 0xFF after
  // scan codes comes back as a trailing [ShiftLevel1]. FD FC is [Caps] only in ASCII mode and is
  // dropped after the marker. Bytes with no word, such as 0x55, 0x56 and 0x59, are dropped. A 0xE0
  // or 0xE1 prefix whose sequence does not match consumes its bytes and gives nothing.
  const DecodeCase cases[] = {
      {{0x00}, "", 1},
      {{0xFF, 0x00}, "", 2},
      {{0xFF, 0x3B, 0xFD, 0x00, 0x3C, 0x00}, "[F1][Delay1][F2]", 6},  // the delay took the 0 as its value
      {{0xFF, 0x3B, 0xFD, 0xFF, 0x00}, "[F1][Delay249]", 5},
      {{0xFF, 0xFD, 0xFB, 0x00}, "[Delay249]", 4},
      {{0xFF, 0xFD, 0xFA, 0x00}, "[Delay250]", 4},
      {{0xFF, 0xFF, 0xFF, 0x00}, "[ShiftLevel2]", 4},
      {{0xFF, 0x3B, 0xFF, 0x3C, 0x00}, "[F1][F2][ShiftLevel1]", 5},
      {{0xFF, 0xE0, 0xF0, 0x3B, 0x00}, "[0E0][0F0][F1]", 5},
      {{0xFF, 0xF0, 0x3B, 0x00}, "[0F0][F1]", 4},
      {{0xFF, 0xFD, 0xFC, 0x00}, "", 4},
      {{0xFF, 0xE0, 0x20, 0x00}, "[Mute]", 4},
      {{0xFF, 0xE0, 0x2A, 0xE0, 0x37, 0x00}, "[PrintScreen]", 6},
      {{0xFF, 0xE0, 0x2A, 0xE0, 0x38, 0x3B, 0x00}, "[F1]", 7},  // the broken sequence stays consumed
      {{0xFF, 0xE0, 0x2A, 0x3B, 0x00}, "", 5},
      {{0xFF, 0xE1, 0x1D, 0x45, 0x00}, "[PauseBreak]", 5},
      {{0xFF, 0xE1, 0x1D, 0x46, 0x00}, "", 5},
      {{0xFF, 0xE1, 0x3B, 0x3C, 0x00}, "[F2]", 5},
      {{0xFF, 0xE0, 0x00, 0x3B, 0x00}, "[F1]", 5},  // the prefix ran over the terminator
      {{0xFF, 0x55, 0x56, 0x59, 0x1E, 0x00}, "[A]", 6},
      {{0x41, 0xFD, 0xFC, 0x00}, "A[Caps]", 4},
      {{0x41, 0xFD, 0xFF, 0x00}, "A[Delay255]", 4},
      {{0x5B, 0x61, 0x62, 0x63, 0x5D, 0x00}, "[[abc]]", 6},
      {{0x0D, 0x5D, 0xFE, 0xE9, 0x00}, "[CR]]][Separator]\xE9", 5},
      {{0x41, 0x00, 0x42, 0x00}, "A", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DecodedKey key = DecodeKeyContent(c.bytes, 0, c.bytes.size());
    EXPECT_EQ(key.text, c.text);
    EXPECT_EQ(key.nextOffset, c.nextOffset);
    // Every case ends on a terminator inside the bound, so none reports reaching the end.
    EXPECT_FALSE(key.reachedEnd);
  }
}

// The keyboard reads 0xFD, 0xFE and a leading 0xFF as its own codes, so such characters of an ASCII text are
// stored as they are but come back as something else; only a 0xFD at the end comes back as itself, so that it does
// not take the terminator and join the next key.
TEST(DecodeKeyContentTest, AsciiCharactersThatAreKeyboardCodesComeBackAsThoseCodes) {
  // One ASCII text whose bytes the keyboard reads as its own codes, with what decoding gives back.
  struct CodeCharacterCase {
    std::string text;
    Bytes content;  // the encoded bytes with what follows them in the image
    std::string decoded;
    std::size_t nextOffset;
  };
  // In "A\xFD" "B" the 0xFD takes 'B' (0x42, which is 66) as its delay value, giving [Delay66]. A
  // leading 0xFF turns the key into scan-code text, so 0x41 comes back as [F7].
  const CodeCharacterCase cases[] = {
      {"\xFE", {0xFE, 0x00}, "[Separator]", 2},
      {"A\xFD" "B", {0x41, 0xFD, 0x42, 0x00}, "A[Delay66]", 4},
      {"A\xFD", {0x41, 0xFD, 0x00, 0x42, 0x00}, "A\xFD", 3},  // the zero stays this key's terminator
      {"\xFF", {0xFF, 0x00}, "", 2},
      {"\xFF" "A", {0xFF, 0x41, 0x00}, "[F7]", 3},  // read back as a scan-code key
      {"A\xFF", {0x41, 0xFF, 0x00}, "A\xFF", 3},    // only the first character is the marker
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decoded);
    EXPECT_TRUE(IsAsciiKeyText(c.text));
    const Bytes encoded = EncodeKeyText(c.text);
    // Content must start with exactly the encoded bytes followed by the zero, so it is what the
    // image would hold for this text.
    ASSERT_LT(encoded.size(), c.content.size());
    EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), c.content.begin(), c.content.begin() + encoded.size()));
    EXPECT_EQ(c.content[encoded.size()], 0x00);
    const DecodedKey key = DecodeKeyContent(c.content, 0, c.content.size());
    EXPECT_EQ(key.text, c.decoded);
    EXPECT_EQ(key.nextOffset, c.nextOffset);
  }
}

// The offset returned for one key is passed to the next call. A key at 2 ends after its zero at 5,
// and a zero right after it is an empty key ending at 6.
TEST(DecodeKeyContentTest, StartsAtTheGivenOffset) {
  const Bytes bytes{0x41, 0x00, 0xFF, 0x3B, 0x00, 0x00};
  const DecodedKey second = DecodeKeyContent(bytes, 2, bytes.size());
  EXPECT_EQ(second.text, "[F1]");
  EXPECT_EQ(second.nextOffset, 5u);
  const DecodedKey third = DecodeKeyContent(bytes, second.nextOffset, bytes.size());
  EXPECT_EQ(third.text, "");
  EXPECT_EQ(third.nextOffset, 6u);
}

// Bytes at and past the bound must never be read; the bytes after it here would change the text if they were.
TEST(DecodeKeyContentTest, StopsAtTheBoundWhenTheTerminatorIsMissing) {
  // The bound falls before any terminator. A sequence cut by it is dropped: FF E0 with end 2 gives
  // "", FD 05 gives nothing, yet FF FF gives [ShiftLevel1] and 41 FD gives "A". An end equal to
  // the offset gives the empty text, and nextOffset is always the bound.
  struct BoundCase {
    Bytes bytes;
    std::size_t offset;
    std::size_t end;
    std::string text;
  };
  const BoundCase cases[] = {
      {{0xFF, 0xE0, 0x20, 0x00}, 0, 2, ""},
      {{0xFF, 0x3B, 0xE0, 0x2A, 0xE0, 0x37, 0x00}, 0, 3, "[F1]"},
      {{0xFF, 0xE0, 0x2A, 0xE0, 0x37, 0x00}, 0, 4, ""},
      {{0xFF, 0xE1, 0x1D, 0x45, 0x00}, 0, 2, ""},
      {{0xFF, 0xE1, 0x1D, 0x45, 0x00}, 0, 3, ""},
      {{0xFF, 0xFD, 0x05, 0x00}, 0, 2, ""},
      {{0xFF, 0xFF, 0xFF, 0x00}, 0, 2, "[ShiftLevel1]"},
      {{0x41, 0xFD, 0xFC, 0x00}, 0, 2, "A"},
      {{0x41, 0x42, 0x43, 0x00}, 0, 2, "AB"},
      {{0x00, 0x41, 0xFD, 0x05, 0x00}, 1, 3, "A"},
      {{0x41, 0x00}, 1, 1, ""},
      {{0x41, 0x00}, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " end " << c.end);
    const DecodedKey key = DecodeKeyContent(c.bytes, c.offset, c.end);
    EXPECT_EQ(key.text, c.text);
    EXPECT_EQ(key.nextOffset, c.end);
    EXPECT_TRUE(key.reachedEnd);
  }
}

TEST(DecodeKeyContentTest, NeverReadsPastTheBytesItIsGiven) {
  // Exactly sized heap buffers, so that a read past them is an address error.
  for (std::uint8_t prefix : {0xE0, 0xE1, 0xFD, 0xFF}) {
    // The prefix byte is last each time: after the marker, after a plain character, or alone, so
    // the decoder reaches for a byte that is not there.
    for (const Bytes& bytes : {Bytes{0xFF, prefix}, Bytes{0x41, prefix}, Bytes{prefix}}) {
      SCOPED_TRACE(testing::Message() << "prefix " << int(prefix) << " size " << bytes.size());
      const auto buffer = std::make_unique<std::uint8_t[]>(bytes.size());
      std::copy(bytes.begin(), bytes.end(), buffer.get());
      // The bound is 10 past the span, so only the span's own size keeps the reads inside the
      // buffer, and nextOffset stops at that size.
      const DecodedKey key = DecodeKeyContent({buffer.get(), bytes.size()}, 0, bytes.size() + 10);
      EXPECT_TRUE(key.reachedEnd);
      EXPECT_EQ(key.nextOffset, bytes.size());
    }
  }
}

}  // namespace
}  // namespace zarvo
