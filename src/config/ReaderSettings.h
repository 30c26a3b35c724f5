#pragma once
// The magnetic stripe reader's settings: bytes 1968 to 2031 of the image, bit 1 of byte 2043 and bits 6 and 7 of
// byte 2044, and the values the "Config MR properties" dialog shows for them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "KeyboardImage.h"

namespace zarvo {

inline constexpr int kTrackCount = 3;

// The error mode's two radio buttons; the number is the dialog's value.
inline constexpr int kErrorModeSkipTrack = 0;  // bit 1 of 2043 set
inline constexpr int kErrorModeNoData = 1;     // bit 1 of 2043 clear
inline constexpr std::array<std::string_view, 2> kErrorModeTexts{"Skip output of track with error",
                                                                 "No data output with any error"};

struct TrackSettings {
  bool data = false;
  bool startSentinel = false;
  bool endSentinel = false;
  bool separator = false;
  bool lrcOutput = false;  // LRC sent: bit 7 of the flags byte clear
  std::string prefix;
  std::string suffix;
  std::string fieldTerminator;

  friend bool operator==(const TrackSettings&, const TrackSettings&) = default;
};

// Texts are edit-box texts: the field read through the escapes, up to its first 0x00 (bytes 0x80 to 0xFF as the
// Latin-1 characters).
struct ReaderSettings {
  std::array<TrackSettings, kTrackCount> tracks;
  bool beepGoodRead = false;
  bool threeBeepsError = false;
  int errorMode = kErrorModeSkipTrack;
  std::string cardPrefix;
  std::string cardSuffix;

  friend bool operator==(const ReaderSettings&, const ReaderSettings&) = default;
};

// The eleven text fields: where they lie, how many bytes they hold, their edit box and the message of the field
// check. The edit box takes as many characters as the field has bytes.
enum class ReaderTextKind { CardPrefix, CardSuffix, Prefix, Suffix, FieldTerminator };

struct ReaderTextField {
  int controlId;
  ReaderTextKind kind;
  int track;  // 0..2; unused for the card data texts
  std::size_t offset;
  std::size_t length;
  std::string_view errorMessage;
};

inline constexpr std::array<ReaderTextField, 11> kReaderTextFields{{
    {1065, ReaderTextKind::CardPrefix, 0, 2024, 4, "Card data prefix string error!"},
    {1060, ReaderTextKind::CardSuffix, 0, 2028, 4, "Card data suffix string error!"},
    {1027, ReaderTextKind::Prefix, 0, 1968, 8, "Track1 prefix string error!"},
    {1028, ReaderTextKind::Suffix, 0, 1976, 8, "Track1 suffix string error!"},
    {1094, ReaderTextKind::FieldTerminator, 0, 2016, 1, "Track1 field terminator error!"},
    {1041, ReaderTextKind::Prefix, 1, 1984, 8, "Track2 prefix string error!"},
    {1042, ReaderTextKind::Suffix, 1, 1992, 8, "Track2 suffix string error!"},
    {1043, ReaderTextKind::FieldTerminator, 1, 2017, 1, "Track2 field terminator error!"},
    {1055, ReaderTextKind::Prefix, 2, 2000, 8, "Track3 prefix string error!"},
    {1056, ReaderTextKind::Suffix, 2, 2008, 8, "Track3 suffix string error!"},
    {1057, ReaderTextKind::FieldTerminator, 2, 2018, 1, "Track3 field terminator error!"},
}};

// The flags byte of track t (0..2) is 2019 + t.
inline constexpr std::size_t kTrackFlagsBegin = 2019;

// The member of the values that a text field edits.
std::string& TextOf(ReaderSettings& values, const ReaderTextField& field);
const std::string& TextOf(const ReaderSettings& values, const ReaderTextField& field);

// The values the dialog opens with.
ReaderSettings ReadReaderSettings(const KeyboardImage& image);

// OK: every field, flags byte and bit written from the values. Bits 4 to 6 of the flags bytes and every bit of
// 2043 and 2044 but the reader's three keep their values. Texts that fail the field check are written all the
// same, by the writing rule.
void WriteReaderSettings(KeyboardImage& image, const ReaderSettings& values);

}  // namespace zarvo
