/*
 * Translates between the keyboard image's magnetic reader bytes and the ReaderSettings values the
 * dialog edits, in both directions from the same tables. kTrackFlagBits ties each bit of a track's
 * flags byte to a TrackSettings member, and one inversion flag serves both reading and writing.
 * Text fields go through TextOf, which picks the member a ReaderTextField edits, and through the
 * string field codec. Writing touches only the listed bits, so every other bit of the flags and
 * feature bytes keeps its value.
 */
#include "ReaderSettings.h"

#include <span>

#include "ReaderStringField.h"

namespace zarvo {
namespace {

// One bit of a track's flags byte: its position, the member it fills through a pointer-to-member,
// and whether the member holds the bit's opposite.
struct TrackFlagBit {
  int bit;
  bool TrackSettings::*flag;
  bool inverted;
};

// Bits 4 to 6 of a track's flags byte are not the dialog's.
constexpr TrackFlagBit kTrackFlagBits[] = {
    {0, &TrackSettings::data, false},
    {1, &TrackSettings::startSentinel, false},
    {2, &TrackSettings::endSentinel, false},
    {3, &TrackSettings::separator, false},
    {7, &TrackSettings::lrcOutput, true},  // the keyboard's bit says "no LRC"
};

constexpr int kErrorModeBit = 1;        // of byte 2043
constexpr int kBeepGoodReadBit = 6;     // of byte 2044
constexpr int kThreeBeepsErrorBit = 7;  // of byte 2044

// True when the given bit is 1; for example byte 0x80 with bit 7 gives true.
bool BitSet(std::uint8_t byte, int bit) { return ((byte >> bit) & 1U) != 0; }

// Sets or clears one bit and leaves the rest; for example 0x0F with bit 7 on gives 0x8F, and with
// bit 0 off gives 0x0E.
void SetBit(std::uint8_t& byte, int bit, bool on) {
  const auto mask = static_cast<std::uint8_t>(1U << bit);
  byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

// Needs offset plus length to lie within the image, or subspan has no valid result.
std::span<const std::uint8_t> FieldBytes(const KeyboardImage& image, const ReaderTextField& field) {
  return std::span<const std::uint8_t>(image).subspan(field.offset, field.length);
}

}  // namespace

// The track index is read before the switch even for card texts, whose table entries carry track
// 0, so tracks[0] is looked up but not used for them.
std::string& TextOf(ReaderSettings& values, const ReaderTextField& field) {
  TrackSettings& track = values.tracks[static_cast<std::size_t>(field.track)];
  switch (field.kind) {
    case ReaderTextKind::CardPrefix:
      return values.cardPrefix;
    case ReaderTextKind::CardSuffix:
      return values.cardSuffix;
    case ReaderTextKind::Prefix:
      return track.prefix;
    case ReaderTextKind::Suffix:
      return track.suffix;
    // Leaving the switch here means every path ends in a return, with no case falling off the end
    // of the function.
    case ReaderTextKind::FieldTerminator:
      break;
  }
  return track.fieldTerminator;
}

// Reuses the mutable overload only to pick the member; the result is handed back as const.
const std::string& TextOf(const ReaderSettings& values, const ReaderTextField& field) {
  return TextOf(const_cast<ReaderSettings&>(values), field);
}

ReaderSettings ReadReaderSettings(const KeyboardImage& image) {
  ReaderSettings values;
  for (std::size_t t = 0; t < kTrackCount; ++t) {
    const std::uint8_t flags = image[kTrackFlagsBegin + t];
    for (const TrackFlagBit& entry : kTrackFlagBits) {
      // Comparing with inverted works as XOR: for lrcOutput, bit 7 set gives false and bit 7 clear
      // gives true.
      values.tracks[t].*entry.flag = BitSet(flags, entry.bit) != entry.inverted;
    }
  }
  for (const ReaderTextField& field : kReaderTextFields) {
    // The escaped text is cut at its first 0x00, so a field holding the empty string's single 0x00
    // reads as empty.
    TextOf(values, field) = EditBoxText(ReadStringField(FieldBytes(image, field)));
  }
  // Bit set selects kErrorModeSkipTrack (0); bit clear selects kErrorModeNoData (1).
  values.errorMode = BitSet(image[kFirstFeatureByte], kErrorModeBit) ? kErrorModeSkipTrack : kErrorModeNoData;
  values.beepGoodRead = BitSet(image[kSecondFeatureByte], kBeepGoodReadBit);
  values.threeBeepsError = BitSet(image[kSecondFeatureByte], kThreeBeepsErrorBit);
  return values;
}

void WriteReaderSettings(KeyboardImage& image, const ReaderSettings& values) {
  for (std::size_t t = 0; t < kTrackCount; ++t) {
    std::uint8_t& flags = image[kTrackFlagsBegin + t];
    for (const TrackFlagBit& entry : kTrackFlagBits) {
      // The same XOR as in reading, so writing back unchanged values leaves each bit as it was
      // read.
      SetBit(flags, entry.bit, (values.tracks[t].*entry.flag) != entry.inverted);
    }
  }
  for (const ReaderTextField& field : kReaderTextFields) {
    // WriteStringField fills the field with 0xFF first, so a text shorter than the field leaves
    // its tail 0xFF.
    WriteStringField(std::span<std::uint8_t>(image).subspan(field.offset, field.length), TextOf(values, field));
  }
  // Any errorMode other than kErrorModeNoData sets the bit, matching how reading maps the set bit
  // to kErrorModeSkipTrack.
  SetBit(image[kFirstFeatureByte], kErrorModeBit, values.errorMode != kErrorModeNoData);
  SetBit(image[kSecondFeatureByte], kBeepGoodReadBit, values.beepGoodRead);
  SetBit(image[kSecondFeatureByte], kThreeBeepsErrorBit, values.threeBeepsError);
}

}  // namespace zarvo
