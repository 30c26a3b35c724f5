// The card reader's settings bytes and the values of "Config MR properties".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "ReaderSettings.h"

namespace zarvo {
namespace {

// The image is value-initialised to zeros before ResetImage fills it as a fresh template for the
// given model code, so each call returns its own independent copy.
KeyboardImage FreshImage(std::int32_t modelCode) {
  KeyboardImage image{};
  ResetImage(image, modelCode);
  return image;
}

KeyboardImage PatternImage() {
  KeyboardImage image{};
  // Byte i holds i*37+11 cut to 8 bits, so bytes 0, 1 and 2 hold 11, 48 and 85. Because 37 is odd,
  // neighbours always differ and no value repeats within 256 bytes.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return image;
}

// Returns the differing offsets in ascending order. The test compares the result to exact lists,
// so a write that touches one extra byte shows up.
std::vector<std::size_t> ChangedOffsets(const KeyboardImage& a, const KeyboardImage& b) {
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) offsets.push_back(i);
  return offsets;
}

TEST(ReaderSettingsTest, NewTemplateShowsEveryTrackOnWithoutLrcAndBothBeeps) {
  // Each of these four models must give the same defaults: every track shows data, both sentinels
  // and the separator, LRC is off, all texts are empty, error mode is skip-track, and both beeps
  // are on.
  for (std::int32_t code : {kModelTQ480, kModelTQ210, kModelTQ230, kModelMV150}) {
    SCOPED_TRACE(code);
    const ReaderSettings values = ReadReaderSettings(FreshImage(code));
    for (const TrackSettings& track : values.tracks) {
      EXPECT_TRUE(track.data);
      EXPECT_TRUE(track.startSentinel);
      EXPECT_TRUE(track.endSentinel);
      EXPECT_TRUE(track.separator);
      EXPECT_FALSE(track.lrcOutput);
      EXPECT_EQ(track.prefix, "");
      EXPECT_EQ(track.suffix, "");
      EXPECT_EQ(track.fieldTerminator, "");
    }
    EXPECT_EQ(values.cardPrefix, "");
    EXPECT_EQ(values.cardSuffix, "");
    EXPECT_EQ(values.errorMode, kErrorModeSkipTrack);
    EXPECT_TRUE(values.beepGoodRead);
    EXPECT_TRUE(values.threeBeepsError);
  }
}

// Each case puts raw bytes into one text field of a fresh TQ480 image and expects exactly that one
// member to read back in its escaped form. For example, "\r" reads as "[CR]", a tab as "[TB]" and
// a lone "[" as "[[".
TEST(ReaderSettingsTest, EachFieldLiesAtItsOwnOffset) {
  struct Case {
    std::size_t offset;
    std::string_view bytes;
    const char* text;
    std::string ReaderSettings::*card;  // or a track member
    std::string TrackSettings::*trackText;
    int track;
  };
  // Track prefixes and suffixes are eight-byte fields from 1968 to 2015. The three terminators are
  // single bytes at 2016 to 2018. The card prefix and card suffix are four bytes each, at 2024 and
  // 2028.
  const Case cases[] = {
      {1968, "t1p", "t1p", nullptr, &TrackSettings::prefix, 0},
      {1976, "t1s", "t1s", nullptr, &TrackSettings::suffix, 0},
      {1984, "t2p\r", "t2p[CR]", nullptr, &TrackSettings::prefix, 1},
      {1992, "t2s", "t2s", nullptr, &TrackSettings::suffix, 1},
      {2000, "t3p", "t3p", nullptr, &TrackSettings::prefix, 2},
      {2008, "t3s", "t3s", nullptr, &TrackSettings::suffix, 2},
      {2016, ";", ";", nullptr, &TrackSettings::fieldTerminator, 0},
      {2017, "\t", "[TB]", nullptr, &TrackSettings::fieldTerminator, 1},
      {2018, "[", "[[", nullptr, &TrackSettings::fieldTerminator, 2},
      {2024, "CP", "CP", &ReaderSettings::cardPrefix, nullptr, 0},
      {2028, "CSUF", "CSUF", &ReaderSettings::cardSuffix, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    KeyboardImage image = FreshImage(kModelTQ480);
    for (std::size_t i = 0; i < c.bytes.size(); ++i) image[c.offset + i] = static_cast<std::uint8_t>(c.bytes[i]);
    // Expected values come from a second fresh image with just the one member changed. Comparing
    // the whole struct therefore catches a read that spills into a neighbouring field.
    ReaderSettings expected = ReadReaderSettings(FreshImage(kModelTQ480));
    if (c.card != nullptr) {
      expected.*c.card = c.text;
    } else {
      expected.tracks[static_cast<std::size_t>(c.track)].*c.trackText = c.text;
    }
    EXPECT_EQ(ReadReaderSettings(image), expected);

    // Written into a fresh image, the text lands on the same bytes.
    KeyboardImage written = FreshImage(kModelTQ480);
    // Writing turns the escapes back into bytes: "t2p[CR]" must give t, 2, p, 0x0D at 1984, and
    // "[[" must give a single '[' at 2018.
    WriteReaderSettings(written, expected);
    for (std::size_t i = 0; i < c.bytes.size(); ++i)
      EXPECT_EQ(written[c.offset + i], static_cast<std::uint8_t>(c.bytes[i])) << i;
  }
}

// There is one flags byte per track, at 2019 to 2021. Bits 0 to 3 are data, start sentinel, end
// sentinel and separator. A set bit 7 means LRC is off. Bits 4 to 6 are ignored: 0x70 reads the
// same as 0x00.
TEST(ReaderSettingsTest, TrackFlagsByBitWithLrcInverted) {
  struct Case {
    std::uint8_t flags;
    bool data, start, end, separator, lrc;
  };
  const Case cases[] = {
      {0x00, false, false, false, false, true}, {0x01, true, false, false, false, true},
      {0x02, false, true, false, false, true},  {0x04, false, false, true, false, true},
      {0x08, false, false, false, true, true},  {0x80, false, false, false, false, false},
      {0x70, false, false, false, false, true}, {0x8F, true, true, true, true, false},
  };
  for (std::size_t t = 0; t < kTrackCount; ++t) {
    for (const Case& c : cases) {
      SCOPED_TRACE("track " + std::to_string(t) + " flags " + std::to_string(c.flags));
      KeyboardImage image = FreshImage(kModelMV150);
      image[2019 + t] = c.flags;
      const TrackSettings track = ReadReaderSettings(image).tracks[t];
      EXPECT_EQ(track.data, c.data);
      EXPECT_EQ(track.startSentinel, c.start);
      EXPECT_EQ(track.endSentinel, c.end);
      EXPECT_EQ(track.separator, c.separator);
      EXPECT_EQ(track.lrcOutput, c.lrc);
    }
  }
}

// The first write turns the erased texts into stored empty strings, so the snapshot differs from
// the second write only by the LRC change. Because only bit 7 may move, byte 2020 held 0xFF before
// the change.
TEST(ReaderSettingsTest, TurningLrcOnForTrackTwoClearsBitSevenOf2020Only) {
  KeyboardImage image = FreshImage(kModelTQ480);
  ReaderSettings values = ReadReaderSettings(image);
  WriteReaderSettings(image, values);
  const KeyboardImage before = image;
  values.tracks[1].lrcOutput = true;
  WriteReaderSettings(image, values);
  EXPECT_EQ(image[2020], 0x7F);
  EXPECT_EQ(ChangedOffsets(before, image), std::vector<std::size_t>{2020});
}

TEST(ReaderSettingsTest, ErrorModeAndBeepsAreTheirThreeBits) {
  struct Case {
    const char* what;
    void (*change)(ReaderSettings&);
    // Clearing bit 1 of 0xEA gives 0xE8 (no data on any error). Clearing bit 6 of 0xD6 gives 0x96
    // (no good-read beep). Clearing bit 7 gives 0x56 (no three beeps).
    std::uint8_t first, second;  // from 2043 = 0xEA, 2044 = 0xD6
  };
  const Case cases[] = {
      {"no data output with any error", [](ReaderSettings& v) { v.errorMode = kErrorModeNoData; }, 0xE8, 0xD6},
      {"no beep at good read", [](ReaderSettings& v) { v.beepGoodRead = false; }, 0xEA, 0x96},
      {"no three beeps", [](ReaderSettings& v) { v.threeBeepsError = false; }, 0xEA, 0x56},
      {"unchanged", [](ReaderSettings&) {}, 0xEA, 0xD6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyboardImage image = FreshImage(kModelTQ480);
    ReaderSettings values = ReadReaderSettings(image);
    c.change(values);
    WriteReaderSettings(image, values);
    EXPECT_EQ(image[kFirstFeatureByte], c.first);
    EXPECT_EQ(image[kSecondFeatureByte], c.second);
  }
  // With the first feature byte all zero, bit 1 is clear, so the error mode reads as no-data.
  KeyboardImage cleared = FreshImage(kModelTQ480);
  cleared[kFirstFeatureByte] = 0x00;
  EXPECT_EQ(ReadReaderSettings(cleared).errorMode, kErrorModeNoData);
}

TEST(ReaderSettingsTest, OkOnANewTemplateStoresEmptyTextsAndKeepsEveryFlag) {
  KeyboardImage image = FreshImage(kModelTQ210);
  const KeyboardImage before = image;
  // The eleven changed offsets are the first bytes of the eleven text fields. Only those bytes
  // change; every flag and feature byte stays the same.
  WriteReaderSettings(image, ReadReaderSettings(image));
  // The erased fields come back as stored empty strings: 0x00 first, 0xFF after.
  std::vector<std::size_t> expected = {1968, 1976, 1984, 1992, 2000, 2008, 2016, 2017, 2018, 2024, 2028};
  EXPECT_EQ(ChangedOffsets(before, image), expected);
  for (std::size_t offset : expected) EXPECT_EQ(image[offset], 0x00) << offset;
}

// For every value of every flags byte and of each feature byte, reading and writing back changes nothing outside
// the text fields; bytes 2022, 2023 and 2032 to 2042 are never written.
TEST(ReaderSettingsTest, OkWithoutChangesKeepsEveryFlagBit) {
  // Starting from the pattern gives every untested flag and feature byte a mixed bit value. A
  // write that rebuilds a byte from defaults would then show.
  const KeyboardImage pattern = PatternImage();
  int failures = 0;
  // All 256 values are tried at each of the seven offsets. The loop stops once five failures are
  // reported, so one broken bit does not flood the output.
  for (unsigned value = 0; value < 256 && failures < 5; ++value) {
    for (std::size_t offset : {std::size_t{2019}, std::size_t{2020}, std::size_t{2021}, kFirstFeatureByte,
                               kSecondFeatureByte, std::size_t{2022}, std::size_t{2023}}) {
      KeyboardImage image = pattern;
      image[offset] = static_cast<std::uint8_t>(value);
      KeyboardImage written = image;
      WriteReaderSettings(written, ReadReaderSettings(image));
      for (std::size_t i = 0; i < image.size(); ++i) {
        // The text ranges 1968–2018 and 2024–2031 are excluded because writing may store them in a
        // different form, such as a stored empty string.
        const bool textField = (i >= 1968 && i < 2019) || (i >= 2024 && i < 2032);
        if (!textField && written[i] != image[i]) {
          ++failures;
          ADD_FAILURE() << "byte " << i << " changed with " << offset << " = " << value;
        }
      }
    }
  }
}

// A template whose texts are in the form the dialog writes them keeps all 64 reader bytes.
TEST(ReaderSettingsTest, OkWithoutChangesKeepsTextsInTheirStoredForm) {
  KeyboardImage image = FreshImage(kModelTQ480);
  ReaderSettings values = ReadReaderSettings(image);
  values.tracks[0].prefix = "%B";
  values.tracks[0].suffix = "12345678";
  values.tracks[0].fieldTerminator = "^";
  values.tracks[1].prefix = "[CR][LF]";
  values.tracks[1].fieldTerminator = "[[";
  // This mixes a raw Latin-1 byte with an escape, and the 2-character card prefix "[[ab" tests the
  // doubled bracket.
  values.tracks[2].suffix = "\xE9[TB]";
  values.cardPrefix = "[[ab";
  values.cardSuffix = "[CR]";
  WriteReaderSettings(image, values);
  const KeyboardImage stored = image;
  EXPECT_EQ(ReadReaderSettings(image), values);
  WriteReaderSettings(image, ReadReaderSettings(image));
  // Once texts are in their stored form, a second read-and-write must change no byte at all.
  EXPECT_EQ(ChangedOffsets(stored, image), std::vector<std::size_t>{});
}

}  // namespace
}  // namespace zarvo
