/*
 * Checks that BuildImage lays key texts into the key content area in storage order, one zero
 * terminator per key, writes a content index after every 32nd terminator, cuts over-full texts and
 * joins the linked key pair on the TQ480. It also checks that SpaceLeft and its blank marks
 * predict the built image exactly, that DecodeImage gives the texts back, and that CheckKeyTexts
 * and CheckImage report the expected messages. Each fixture test starts from an image ResetImage
 * made for the TQ210.
 */
#include "ImageAssembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "KeyCodec.h"

namespace zarvo {
namespace {

// Model codes handed to ResetImage, BuildImage and DecodeImage; the linked pair cases also use
// 2017, which is neither.
constexpr std::int32_t kTQ480 = 2013;
constexpr std::int32_t kTQ210 = 2014;

// Keeps every message in order so a test can compare the exact list.
class RecordingReporter : public MessageReporter {
 public:
  void Report(std::string_view message) override { messages.emplace_back(message); }
  std::vector<std::string> messages;
};

// kStorageOrder holds 1-based key numbers, hence the minus one: slot 0 is key 121, so this returns
// texts[120].
std::string& TextOfSlot(KeyTexts& texts, std::size_t slot) { return texts[kStorageOrder[slot] - 1]; }

// Entries are little-endian 16-bit offsets: bytes 0x20 0x00 read as 32.
std::size_t ReadIndex(const KeyboardImage& image, std::size_t entry) {
  return image[kContentIndexBegin + 2 * entry] | (image[kContentIndexBegin + 2 * entry + 1] << 8);
}

// Counts only before kKeyContentEnd, so zeros in the settings after the area are not taken for
// terminators.
std::size_t CountZeros(const KeyboardImage& image) {
  return static_cast<std::size_t>(std::count(image.begin(), image.begin() + kKeyContentEnd, 0x00));
}

class ImageAssemblyTest : public testing::Test {
 protected:
  void SetUp() override { ResetImage(image, kTQ210); }
  KeyTexts texts{};
  KeyboardImage image{};
  KeyMarks blankMarks{};
  RecordingReporter reporter;
};

TEST_F(ImageAssemblyTest, EmptyKeysTakeOneTerminatorEach) {
  // Cleared first, so the test sees SpaceLeft set every mark rather than leave it.
  blankMarks.fill(0);
  // 176 keys of one terminator each in the 1968-byte area leave 1968 - 176 = 1792.
  EXPECT_EQ(SpaceLeft(texts, blankMarks), 1792);
  EXPECT_TRUE(std::all_of(blankMarks.begin(), blankMarks.end(), [](auto mark) { return mark == 1; }));

  // 0xAB marks every byte BuildImage leaves untouched.
  std::fill(image.begin(), image.begin() + kKeyContentEnd, 0xAB);
  const KeyboardImage before = image;
  BuildImage(texts, image, kTQ210);
  EXPECT_TRUE(std::all_of(image.begin(), image.begin() + 176, [](auto b) { return b == 0; }));
  // Bytes after the last terminator and the settings keep what they held.
  EXPECT_TRUE(std::equal(image.begin() + 176, image.begin() + kContentIndexBegin, before.begin() + 176));
  EXPECT_TRUE(std::equal(image.begin() + kInterCharacterDelay, image.end(), before.begin() + kInterCharacterDelay));
  // With terminators only, the 32nd zero sits at offset 31, so entry e points at 32 (e + 1): 32,
  // 64, 96 and so on.
  for (std::size_t entry = 0; entry < kContentIndexEntries; ++entry) EXPECT_EQ(ReadIndex(image, entry), 32 * (entry + 1));

  KeyTexts decoded;
  // Prefilled so that DecodeImage must overwrite every text, empty ones included.
  decoded.fill("junk");
  DecodeImage(image, decoded, kTQ210);
  EXPECT_EQ(decoded, texts);
}

TEST_F(ImageAssemblyTest, ContentIndexPointsAfterEvery32ndTerminator) {
  // Lengths cycle 0 to 4 so terminators fall at uneven offsets.
  for (std::size_t slot = 0; slot < 176; ++slot) TextOfSlot(texts, slot) = std::string(slot % 5, 'x');
  BuildImage(texts, image, kTQ210);
  std::size_t zeros = 0;
  std::vector<std::size_t> expected;
  // Records the offset just after each 32nd zero; only the first five entries are compared.
  for (std::size_t offset = 0; offset < kKeyContentEnd && expected.size() < 5; ++offset) {
    if (image[offset] == 0 && ++zeros % 32 == 0) expected.push_back(offset + 1);
  }
  ASSERT_EQ(expected.size(), 5u);
  for (std::size_t entry = 0; entry < 5; ++entry) EXPECT_EQ(ReadIndex(image, entry), expected[entry]);
}

struct FirstSlotCase {
  std::size_t characters;
  int spaceLeft;
};

class FirstSlotFillTest : public ImageAssemblyTest, public testing::WithParamInterface<FirstSlotCase> {};

TEST_P(FirstSlotFillTest, KeepsWhatFitsAndEveryTerminator) {
  const FirstSlotCase& c = GetParam();
  TextOfSlot(texts, 0) = std::string(c.characters, 'Q');  // slot 0 is key number 121
  // 1792 characters fill the area exactly; 1793 gives -1, because SpaceLeft counts the overflow
  // while the image keeps only 1792.
  EXPECT_EQ(SpaceLeft(texts, blankMarks), c.spaceLeft);
  EXPECT_EQ(blankMarks[121 - 1], 0);

  BuildImage(texts, image, kTQ210);
  // The cut drops the 1793rd character but keeps all 176 terminators, which fill offsets 1792 to
  // 1967.
  EXPECT_TRUE(std::all_of(image.begin(), image.begin() + 1792, [](auto b) { return b == 'Q'; }));
  EXPECT_TRUE(std::all_of(image.begin() + 1792, image.begin() + kKeyContentEnd, [](auto b) { return b == 0; }));

  KeyTexts decoded;
  DecodeImage(image, decoded, kTQ210);
  KeyTexts expected{};
  expected[121 - 1] = std::string(1792, 'Q');
  EXPECT_EQ(decoded, expected);
}

INSTANTIATE_TEST_SUITE_P(Fill, FirstSlotFillTest, testing::Values(FirstSlotCase{1792, 0}, FirstSlotCase{1793, -1}));

TEST_F(ImageAssemblyTest, OverFullTextsAreCutAtTheFirstKeyThatReachesItsLimit) {
  for (auto& text : texts) text = std::string(20, 'k');
  // Each key takes 20 characters and a terminator, 21 bytes: 1968 - 3696 = -1728.
  EXPECT_EQ(SpaceLeft(texts, blankMarks), 1968 - 176 * 21);
  BuildImage(texts, image, kTQ210);
  EXPECT_TRUE(CheckImage(image, reporter));
  // Cutting texts never drops a terminator.
  EXPECT_EQ(CountZeros(image), 176u);

  KeyTexts decoded;
  DecodeImage(image, decoded, kTQ210);
  // Slot i ends at 21 i + 20, allowed up to 1792 + i: slots 0 to 88 fit whole, slot 89 starts at 1869 and
  // may end at 1881, so it keeps 12 characters; every later slot is its terminator alone.
  for (std::size_t slot = 0; slot < 176; ++slot) {
    SCOPED_TRACE(slot);
    const std::size_t length = slot < 89 ? 20 : (slot == 89 ? 12 : 0);
    EXPECT_EQ(TextOfSlot(decoded, slot), std::string(length, 'k'));
  }
}

TEST_F(ImageAssemblyTest, OverFullScanCodeTextsCutInsideAWordStillGive176Texts) {
  // 0xFF, then 0xE0 0x20 pairs: the cut can leave a lone 0xE0 that swallows the next terminator.
  for (std::size_t cutAt = 0; cutAt < 2; ++cutAt) {
    SCOPED_TRACE(cutAt);
    texts.fill(std::string());
    for (std::size_t slot = 0; slot < 176; ++slot) {
      std::string text;
      for (int i = 0; i < 10; ++i) text += "[Mute]";
      TextOfSlot(texts, slot) = slot == 0 ? std::string(1 + cutAt, 'a') + "[Separator]" : text;
    }
    BuildImage(texts, image, kTQ210);
    EXPECT_TRUE(CheckImage(image, reporter));
    KeyTexts decoded;
    DecodeImage(image, decoded, kTQ210);
    EXPECT_EQ(TextOfSlot(decoded, 0), TextOfSlot(texts, 0));
    std::size_t slot = 1;
    while (slot < 176 && TextOfSlot(decoded, slot) == TextOfSlot(texts, slot)) ++slot;
    ASSERT_LT(slot, 176u);
    // The decoded text must be a prefix of the text that was built.
    EXPECT_EQ(TextOfSlot(texts, slot).rfind(TextOfSlot(decoded, slot), 0), 0u) << "the cut key keeps its start";
    for (++slot; slot < 176; ++slot) EXPECT_EQ(TextOfSlot(decoded, slot), "") << slot;
  }
}

TEST_F(ImageAssemblyTest, SpaceLeftIsWhatTheBuiltImageReallyUses) {
  // Samples include unbalanced brackets; a lone "]" counts as blank.
  const std::vector<std::string> samples = {"", "[Mute]", "AB[CR]", "[F1][Delay5][F2]", "[ShiftLevel3]",
                                            "[[x]]", "[PrintScreen]", "[F1]x", "]", "[De[[lay5]", "A[Caps]"};
  std::mt19937 generator(2045);
  for (int round = 0; round < 50; ++round) {
    for (auto& text : texts) text = samples[generator() % samples.size()];
    const int spaceLeft = SpaceLeft(texts, blankMarks);
    ASSERT_GE(spaceLeft, 0);
    BuildImage(texts, image, kTQ210);
    std::size_t zeros = 0;
    std::size_t end = 0;
    while (zeros < 176) zeros += image[end++] == 0 ? 1 : 0;
    EXPECT_EQ(spaceLeft, static_cast<int>(kKeyContentEnd - end));
    for (std::size_t key = 0; key < 176; ++key) EXPECT_EQ(blankMarks[key], texts[key].empty() || texts[key] == "]" ? 1 : 0);
  }
}

TEST_F(ImageAssemblyTest, MuteTakesFourBytes) {
  TextOfSlot(texts, 0) = "[Mute]";
  // [Mute] takes three bytes more than an empty key: 1792 - 3 = 1789.
  EXPECT_EQ(SpaceLeft(texts, blankMarks), 1792 - 3);
  EXPECT_EQ(blankMarks[121 - 1], 0);
  BuildImage(texts, image, kTQ210);
  // 0xFF, the pair 0xE0 0x20 and its terminator, then slot 1's terminator.
  EXPECT_EQ((std::vector<std::uint8_t>(image.begin(), image.begin() + 5)),
            (std::vector<std::uint8_t>{0xFF, 0xE0, 0x20, 0x00, 0x00}));
}

// Texts given to keys 161 and 122, and what each should hold after building and decoding.
struct LinkedPairCase {
  std::int32_t modelCode;
  std::string key161;
  std::string key122;
  std::string expected161;
  std::string expected122;
};

class LinkedPairTest : public ImageAssemblyTest, public testing::WithParamInterface<LinkedPairCase> {};

// On the TQ480 both keys end up with one text, key 161's when it has one, otherwise key 122's;
// BuildImage writes that into texts. Other models keep both as given.
TEST_P(LinkedPairTest, BuildingCopiesTheKeyLockText) {
  const LinkedPairCase& c = GetParam();
  texts[161 - 1] = c.key161;
  texts[122 - 1] = c.key122;
  BuildImage(texts, image, c.modelCode);
  EXPECT_EQ(texts[161 - 1], c.expected161);
  EXPECT_EQ(texts[122 - 1], c.expected122);
  KeyTexts decoded;
  DecodeImage(image, decoded, c.modelCode);
  // Decoding gives back the texts as BuildImage left them, pair included.
  EXPECT_EQ(decoded, texts);
}

TEST_P(LinkedPairTest, DecodingCopiesTheKeyLockText) {
  const LinkedPairCase& c = GetParam();
  texts[161 - 1] = c.key161;
  texts[122 - 1] = c.key122;
  BuildImage(texts, image, kTQ210);  // an image with the two keys apart, as a foreign file may hold
  KeyTexts decoded;
  // Decoding for the TQ480 applies the same rule to an image that holds the two keys apart.
  DecodeImage(image, decoded, c.modelCode);
  EXPECT_EQ(decoded[161 - 1], c.expected161);
  EXPECT_EQ(decoded[122 - 1], c.expected122);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, LinkedPairTest,
    testing::Values(LinkedPairCase{kTQ480, "", "[F1]", "[F1]", "[F1]"}, LinkedPairCase{kTQ480, "A", "B", "A", "A"},
                    LinkedPairCase{kTQ480, "A", "", "A", "A"}, LinkedPairCase{kTQ480, "", "", "", ""},
                    LinkedPairCase{kTQ210, "A", "B", "A", "B"}, LinkedPairCase{kTQ210, "", "B", "", "B"},
                    LinkedPairCase{2017, "", "B", "", "B"}));

TEST_F(ImageAssemblyTest, CheckKeyTextsStopsAtTheFirstWrongKey) {
  texts[0] = "AB[CR]";
  texts[1] = "[F1][F2]";
  EXPECT_TRUE(CheckKeyTexts(texts, reporter));
  EXPECT_TRUE(reporter.messages.empty());

  texts[5 - 1] = "[F1]x";
  texts[9 - 1] = "]";
  texts[176 - 1] = "[CR][F1]";
  // Several later keys are set, yet one message comes, since checking stops at the first key it
  // rejects.
  EXPECT_FALSE(CheckKeyTexts(texts, reporter));
  EXPECT_EQ(reporter.messages, std::vector<std::string>{"Wrong function word or scan code word!!"});
}

TEST_F(ImageAssemblyTest, BuildingInvalidTextsStillGivesAUsableImage) {
  // Building keeps "[F1]" but drops the trailing x, and drops "[Delay0]A" wholly, yet the image
  // still passes CheckImage.
  for (std::size_t key = 0; key < 176; ++key) texts[key] = key % 2 ? "[F1]x" : "[Delay0]A";
  BuildImage(texts, image, kTQ210);
  EXPECT_TRUE(CheckImage(image, reporter));
  KeyTexts decoded;
  DecodeImage(image, decoded, kTQ210);
  for (std::size_t key = 0; key < 176; ++key) EXPECT_EQ(decoded[key], key % 2 ? "[F1]" : "") << key;
}

struct CheckImageCase {
  const char* name;
  std::size_t offset;
  std::uint8_t value;
  bool passes;
  std::string_view message;
};

TEST_F(ImageAssemblyTest, CheckImageTestsSignatureDelayAndTerminators) {
  // The delay byte passes from 1 to 250; writing the given value into any one of bytes 2045 to
  // 2047 fails the check.
  const CheckImageCase cases[] = {
      {"reset image", 0, 0x00, true, {}},
      {"delay 1", kInterCharacterDelay, 1, true, {}},
      {"delay 250", kInterCharacterDelay, 250, true, {}},
      {"delay 0", kInterCharacterDelay, 0, false, kCorruptedImageMessage},
      {"delay 251", kInterCharacterDelay, 251, false, kCorruptedImageMessage},
      {"signature 0", 2045, 0x56, false, kCorruptedImageMessage},
      {"signature 1", 2046, 0xAB, false, kCorruptedImageMessage},
      {"signature 2", 2047, 0x00, false, kCorruptedImageMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so only the one byte written differs from a valid image.
    ResetImage(image, kTQ480);
    image[c.offset] = c.value;
    reporter.messages.clear();
    EXPECT_EQ(CheckImage(image, reporter), c.passes);
    EXPECT_EQ(reporter.messages, c.passes ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.message)});
  }
  // The message is pinned word for word, trailing comma included.
  EXPECT_EQ(kCorruptedImageMessage,
            "The template data file is corrupted !\nDownloading this template will make keyboard malfunction.\n"
            "Use Import/Export function to recover the file,");
}

TEST_F(ImageAssemblyTest, CheckImageCountsTerminatorsInTheKeyContentArea) {
  // CheckImage needs at least 176 zeros in the area: 175 fails, 176 and 500 pass.
  for (std::size_t zeros : {175u, 176u, 500u}) {
    SCOPED_TRACE(zeros);
    std::fill(image.begin(), image.begin() + kKeyContentEnd, 0x41);
    // 7 shares no factor with 1968, so the first 1968 values of i give distinct offsets and 500
    // zeros land on 500 bytes.
    for (std::size_t i = 0; i < zeros; ++i) image[(i * 7) % kKeyContentEnd] = 0;
    // Zeros in the reader settings lie past the key content area and must not be counted.
    std::fill(image.begin() + kReaderSettingsBegin, image.begin() + kInterCharacterDelay, 0);  // not counted
    reporter.messages.clear();
    EXPECT_EQ(CheckImage(image, reporter), zeros >= 176);
    if (zeros < 176) {
      EXPECT_EQ(reporter.messages, std::vector<std::string>{std::string(kWrongKeyNumberMessage)});
    }
  }
}

}  // namespace
}  // namespace zarvo
