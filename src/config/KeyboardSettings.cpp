#include "KeyboardSettings.h"

#include <algorithm>
#include <span>

#include "KeyboardModels.h"

namespace zarvo {
namespace {

// One flag of the dialog and the bit that holds it. An inverted flag is on while its bit is 0.
struct FlagBit {
  std::size_t byte;
  int bit;
  bool KeyboardSettings::*flag;
  bool inverted;
};

using P = KeyboardSettings;

constexpr FlagBit kGroupAFlags[] = {
    {kFirstFeatureByte, 0, &P::altNumberEntry, false},
    {kFirstFeatureByte, 2, &P::sendBreakCode, true},
    {kFirstFeatureByte, 3, &P::noBeepWhenUndefined, false},
    {kFirstFeatureByte, 4, &P::usePort, false},
    {kFirstFeatureByte, 5, &P::translateSet2, false},
    {kFirstFeatureByte, 6, &P::beepOnKey, false},
    {kSecondFeatureByte, 5, &P::typematicAscii, false},
    {kSecondFeatureByte, 6, &P::typematicScanCode, false},
    {kKeyboardFlagsByte, 5, &P::oposJpos, true},
};

// Bit 1 of 2043 and bits 6 and 7 of 2044 are the card reader's; they never appear here.
constexpr FlagBit kGroupBFlags[] = {
    {kFirstFeatureByte, 0, &P::altNumberEntry, false},
    {kFirstFeatureByte, 2, &P::sendBreakCode, true},
    {kFirstFeatureByte, 3, &P::noBeepWhenUndefined, false},
    {kFirstFeatureByte, 4, &P::typematicAscii, false},
    {kFirstFeatureByte, 5, &P::translateSet2, false},
    {kFirstFeatureByte, 6, &P::beepOnKey, false},
    {kFirstFeatureByte, 7, &P::typematicScanCode, false},
    {kKeyboardFlagsByte, 5, &P::oposJpos, true},
};

// Group B's use-port bit: the dialog's use-port flag is always off there, so OK clears it.
constexpr int kGroupBUsePortBit = 5;

// Group A's serial port settings in byte 2044.
constexpr std::uint8_t kBaudMask = 0x03;
constexpr std::uint8_t kParityNoneBit = 0x04;
constexpr std::uint8_t kParityOddBit = 0x08;
constexpr std::uint8_t kEightBitsBit = 0x10;

std::span<const FlagBit> FlagsOf(KeyboardGroup group) {
  if (group == KeyboardGroup::A) return kGroupAFlags;
  return kGroupBFlags;
}

bool BitSet(std::uint8_t byte, int bit) { return ((byte >> bit) & 1U) != 0; }

void SetBit(std::uint8_t& byte, int bit, bool on) {
  const auto mask = static_cast<std::uint8_t>(1U << bit);
  byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

}  // namespace

KeyboardGroup GroupOfModel(std::int32_t modelCode) {
  return modelCode == kModelMV110 || modelCode == kModelMV130 ? KeyboardGroup::A : KeyboardGroup::B;
}

int ClampDelay(int delay) { return std::clamp(delay, kMinimumDelay, kMaximumDelay); }

KeyboardSettings ReadKeyboardSettings(const KeyboardImage& image, std::int32_t modelCode, PortType portType) {
  KeyboardSettings values;
  const KeyboardGroup group = GroupOfModel(modelCode);
  for (const FlagBit& entry : FlagsOf(group)) {
    values.*entry.flag = BitSet(image[entry.byte], entry.bit) != entry.inverted;
  }
  if (group == KeyboardGroup::A) {
    const std::uint8_t port = image[kSecondFeatureByte];
    values.baudIndex = port & kBaudMask;
    // The keyboard takes "no parity" from bit 2 alone; bit 3 chooses odd or even only when bit 2 is clear.
    if ((port & kParityNoneBit) != 0) {
      values.parityIndex = kParityNone;
    } else {
      values.parityIndex = (port & kParityOddBit) != 0 ? kParityOdd : kParityEven;
    }
    values.bitsIndex = (port & kEightBitsBit) != 0 ? 1 : 0;
    values.portGroupShown = portType != PortType::Usb;
    if (!values.portGroupShown) values.usePort = false;
  } else {
    values.usePort = false;
    values.portGroupShown = false;
  }
  values.interCharacterDelay = ClampDelay(image[kInterCharacterDelay]);
  return values;
}

void WriteKeyboardSettings(KeyboardImage& image, std::int32_t modelCode, const KeyboardSettings& values) {
  const KeyboardGroup group = GroupOfModel(modelCode);
  for (const FlagBit& entry : FlagsOf(group)) {
    SetBit(image[entry.byte], entry.bit, (values.*entry.flag) != entry.inverted);
  }
  std::uint8_t& port = image[kSecondFeatureByte];
  if (group == KeyboardGroup::A) {
    port = static_cast<std::uint8_t>((port & ~kBaudMask) | (static_cast<unsigned>(values.baudIndex) & kBaudMask));
    switch (values.parityIndex) {
      case kParityNone:
        // Bit 3 is left as it was: the keyboard ignores it while bit 2 is set.
        port |= kParityNoneBit;
        break;
      case kParityEven:
        port &= static_cast<std::uint8_t>(~(kParityNoneBit | kParityOddBit));
        break;
      case kParityOdd:
        port = static_cast<std::uint8_t>((port & ~kParityNoneBit) | kParityOddBit);
        break;
      default:
        break;  // no list entry chosen: the bits stay
    }
    SetBit(port, 4, values.bitsIndex == 1);
  } else {
    SetBit(port, kGroupBUsePortBit, false);
  }
  image[kInterCharacterDelay] = static_cast<std::uint8_t>(ClampDelay(values.interCharacterDelay) & 0xFF);
}

}  // namespace zarvo
