/*
 * Checks the fixed layout of a keyboard memory image. ResetImage must wipe any earlier content and
 * then write the defaults of a model code, and kStorageOrder must hold the key numbers 1..176 in
 * rows of eight that alternate between counting up and counting down. The reset test takes one
 * ResetCase per code, and codes outside 2013..2018 are expected to fall back to the defaults of
 * the reader-less models.
 */
#include "KeyboardImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zarvo {
namespace {

// One expected reset per code: readerFill is what every byte from kReaderSettingsBegin up to
// kReaderSettingsEnd must hold, and the two feature fields are the bytes expected at
// kFirstFeatureByte and kSecondFeatureByte.
struct ResetCase {
  std::int32_t modelCode;
  std::uint8_t readerFill;
  std::uint8_t firstFeature;
  std::uint8_t secondFeature;
};

class ResetImageTest : public testing::TestWithParam<ResetCase> {};

TEST_P(ResetImageTest, GivesTheDefaultsOfTheModelCode) {
  const ResetCase& c = GetParam();
  KeyboardImage image;
  image.fill(0x5A);  // whatever was there before must not survive
  ResetImage(image, c.modelCode);

  // Key content and the content index up to the inter-character delay must both be all zero, so
  // any leftover 0x5A in them fails.
  EXPECT_TRUE(std::all_of(image.begin(), image.begin() + kKeyContentEnd, [](auto b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(image.begin() + kReaderSettingsBegin, image.begin() + kReaderSettingsEnd,
                          [&](auto b) { return b == c.readerFill; }));
  EXPECT_TRUE(std::all_of(image.begin() + kContentIndexBegin, image.begin() + kInterCharacterDelay,
                          [](auto b) { return b == 0; }));
  EXPECT_EQ(image[kInterCharacterDelay], 2);
  EXPECT_EQ(image[kFirstFeatureByte], c.firstFeature);
  EXPECT_EQ(image[kSecondFeatureByte], c.secondFeature);
  // The bytes at 2045..2047 are the same for every code, known or not.
  EXPECT_EQ(image[2045], 0x55);
  EXPECT_EQ(image[2046], 0xAA);
  EXPECT_EQ(image[2047], 0xD6);
}

// Only 2017 and 2018 among the listed models get a zero reader fill; 2013..2016 fill that range
// with 0xFF.
INSTANTIATE_TEST_SUITE_P(ModelCodes, ResetImageTest,
                         testing::Values(ResetCase{2013, 0xFF, 0xEA, 0xD6}, ResetCase{2014, 0xFF, 0xEA, 0xD6},
                                         ResetCase{2015, 0xFF, 0xEA, 0xD6}, ResetCase{2016, 0xFF, 0xEA, 0xD6},
                                         ResetCase{2017, 0x00, 0xE0, 0x9E}, ResetCase{2018, 0x00, 0xE0, 0x9E},
                                         // codes of no model get the defaults of the reader-less models
                                         ResetCase{2012, 0x00, 0xE0, 0x9E}, ResetCase{2019, 0x00, 0xE0, 0x9E},
                                         ResetCase{0, 0x00, 0xE0, 0x9E}, ResetCase{-2013, 0x00, 0xE0, 0x9E}));

TEST(StorageOrderTest, HoldsEveryKeyNumberOnce) {
  // The set drops duplicates, so 176 distinct values lying between 1 and 176 cover every number in
  // that range; the next test reads all 176 slots.
  std::set<int> seen(kStorageOrder.begin(), kStorageOrder.end());
  EXPECT_EQ(seen.size(), 176u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 176);
}

TEST(StorageOrderTest, RunsInRowsOfEightAlternatelyUpAndDown) {
  // First key number of every row of eight slots, as the keyboard walks its matrix.
  constexpr int kRowStarts[22] = {121, 120, 105, 104, 89, 88, 73, 72, 57, 56, 41,
                                  40,  25,  24,  9,   8,  137, 136, 153, 152, 169, 168};
  // Even rows count up from their start and odd rows count down, e.g. row 0 is 121..128 and row 1
  // is 120, 119, ..., 113.
  for (int row = 0; row < 22; ++row) {
    SCOPED_TRACE(row);
    const int step = row % 2 == 0 ? 1 : -1;
    for (int column = 0; column < 8; ++column) {
      // Slot row * 8 + column, so row 2, column 3 is slot 19 and must hold 105 + 3 = 108.
      EXPECT_EQ(kStorageOrder[row * 8 + column], kRowStarts[row] + step * column);
    }
  }
}

}  // namespace
}  // namespace zarvo
