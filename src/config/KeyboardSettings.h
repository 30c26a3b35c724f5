#pragma once
// The keyboard's behaviour settings: bytes 2022, 2042, 2043 and 2044 of the image and the values the
// "Config KB properties" dialog shows for them. The keyboard firmware reads these bits differently for the two
// model groups, so every rule here takes the model code.
#include <array>
#include <cstdint>
#include <string_view>

#include "KeyboardImage.h"
#include "PortType.h"

namespace zarvo {

inline constexpr std::size_t kKeyboardFlagsByte = 2022;  // bit 5 only: OPOS/JPOS (inverted)

// Group A: the models with an RS232 port (MV110, MV130); group B: the others (TQ480, TQ210, TQ230, MV150),
// which keep the card reader's bits in bytes 2043 and 2044.
enum class KeyboardGroup { A, B };
KeyboardGroup GroupOfModel(std::int32_t modelCode);

inline constexpr int kMinimumDelay = 1;
inline constexpr int kMaximumDelay = 250;

// The texts of the dialog's three drop-down lists, in list order; the indexes below index these.
inline constexpr std::array<std::string_view, 4> kBaudTexts{"2400", "4800", "9600", "19200"};
inline constexpr std::array<std::string_view, 3> kParityTexts{"NONE", "EVEN", "ODD"};
inline constexpr std::array<std::string_view, 2> kBitsTexts{"7 Bits", "8 Bits"};
inline constexpr int kParityNone = 0;
inline constexpr int kParityEven = 1;
inline constexpr int kParityOdd = 2;

// The dialog's values. The baud, parity and bits indexes mean something in group A only; group B neither reads
// nor writes them.
struct KeyboardSettings {
  bool sendBreakCode = false;
  bool beepOnKey = false;
  bool noBeepWhenUndefined = false;
  bool translateSet2 = false;
  bool altNumberEntry = false;
  bool typematicScanCode = false;
  bool typematicAscii = false;
  bool oposJpos = false;
  bool usePort = false;
  int baudIndex = 0;    // 0..3
  int parityIndex = 0;  // kParityNone, kParityEven, kParityOdd
  int bitsIndex = 0;    // 0 "7 Bits", 1 "8 Bits"
  bool portGroupShown = false;  // the "RS232 port" group: group A on PS/2 only
  int interCharacterDelay = kMinimumDelay;  // 1..250, milliseconds

  friend bool operator==(const KeyboardSettings&, const KeyboardSettings&) = default;
};

// A delay byte outside 1..250 (a damaged template) is shown and saved as the nearest bound.
int ClampDelay(int delay);

// The values the dialog opens with. On USB the RS232 port is not the keyboard's link to the PC, so the port group
// is hidden and the use-port flag starts off (and is written off).
KeyboardSettings ReadKeyboardSettings(const KeyboardImage& image, std::int32_t modelCode, PortType portType);

// OK: the values written back by the table of the model's group. Bits the group does not name keep their values;
// group B always clears bit 5 of byte 2044 (its use-port bit, never on in that group); the delay is clamped.
void WriteKeyboardSettings(KeyboardImage& image, std::int32_t modelCode, const KeyboardSettings& values);

}  // namespace zarvo
