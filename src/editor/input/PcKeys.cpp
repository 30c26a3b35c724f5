// The PC key at each position of a US board: its scan code set 1 value with the extended flag, as a PC keyboard
// sends it, and the virtual-key code of that keycap. Positions are Linux input codes, which X11 and Wayland report
// (+ 8) and a browser's KeyboardEvent.code names.
#include "input/PcKeys.h"

namespace zarvo {
namespace {

struct PcKey {
  int inputCode;
  std::uint16_t scanCode;  // set 1, with keydata::kExtended for the E0-prefixed keys
  int virtualKey;          // Num Lock off, or any state for keys that do not depend on it
  int numLockVirtualKey;   // keypad keys with Num Lock on; 0 where Num Lock changes nothing
};

constexpr std::uint16_t E = keydata::kExtended;

// Pause is 0x45 and Num Lock 0x145, the way PC keyboard drivers report them, although on the wire Pause is
// E1 1D 45 and Num Lock a plain 45.
constexpr PcKey kPcKeys[] = {
    {1, 0x01, 27, 0},       // Esc
    {2, 0x02, '1', 0},      {3, 0x03, '2', 0},  {4, 0x04, '3', 0},  {5, 0x05, '4', 0},  {6, 0x06, '5', 0},
    {7, 0x07, '6', 0},      {8, 0x08, '7', 0},  {9, 0x09, '8', 0},  {10, 0x0A, '9', 0}, {11, 0x0B, '0', 0},
    {12, 0x0C, 189, 0},     // - _
    {13, 0x0D, 187, 0},     // = +
    {14, 0x0E, 8, 0},       // Backspace
    {15, 0x0F, 9, 0},       // Tab
    {16, 0x10, 'Q', 0},     {17, 0x11, 'W', 0}, {18, 0x12, 'E', 0}, {19, 0x13, 'R', 0}, {20, 0x14, 'T', 0},
    {21, 0x15, 'Y', 0},     {22, 0x16, 'U', 0}, {23, 0x17, 'I', 0}, {24, 0x18, 'O', 0}, {25, 0x19, 'P', 0},
    {26, 0x1A, 219, 0},     // [ {
    {27, 0x1B, 221, 0},     // ] }
    {28, 0x1C, 13, 0},      // Enter
    {29, 0x1D, 17, 0},      // left Ctrl
    {30, 0x1E, 'A', 0},     {31, 0x1F, 'S', 0}, {32, 0x20, 'D', 0}, {33, 0x21, 'F', 0}, {34, 0x22, 'G', 0},
    {35, 0x23, 'H', 0},     {36, 0x24, 'J', 0}, {37, 0x25, 'K', 0}, {38, 0x26, 'L', 0},
    {39, 0x27, 186, 0},     // ; :
    {40, 0x28, 222, 0},     // ' "
    {41, 0x29, 192, 0},     // ` ~
    {42, 0x2A, 16, 0},      // left Shift
    {43, 0x2B, 220, 0},     // backslash, vertical bar
    {44, 0x2C, 'Z', 0},     {45, 0x2D, 'X', 0}, {46, 0x2E, 'C', 0}, {47, 0x2F, 'V', 0}, {48, 0x30, 'B', 0},
    {49, 0x31, 'N', 0},     {50, 0x32, 'M', 0},
    {51, 0x33, 188, 0},     // , <
    {52, 0x34, 190, 0},     // . >
    {53, 0x35, 191, 0},     // / ?
    {54, 0x36, 16, 0},      // right Shift
    {55, 0x37, 106, 0},     // keypad *
    {56, 0x38, 18, 0},      // left Alt
    {57, 0x39, 32, 0},      // Space
    {58, 0x3A, 20, 0},      // Caps Lock
    {59, 0x3B, 112, 0},     {60, 0x3C, 113, 0}, {61, 0x3D, 114, 0}, {62, 0x3E, 115, 0}, {63, 0x3F, 116, 0},
    {64, 0x40, 117, 0},     {65, 0x41, 118, 0}, {66, 0x42, 119, 0}, {67, 0x43, 120, 0}, {68, 0x44, 121, 0},
    {69, E | 0x45, 144, 0}, // Num Lock
    {70, 0x46, 145, 0},     // Scroll Lock
    {71, 0x47, 36, 103},    // keypad 7 / Home
    {72, 0x48, 38, 104},    // keypad 8 / Up
    {73, 0x49, 33, 105},    // keypad 9 / Page Up
    {74, 0x4A, 109, 0},     // keypad -
    {75, 0x4B, 37, 100},    // keypad 4 / Left
    {76, 0x4C, 12, 101},    // keypad 5
    {77, 0x4D, 39, 102},    // keypad 6 / Right
    {78, 0x4E, 107, 0},     // keypad +
    {79, 0x4F, 35, 97},     // keypad 1 / End
    {80, 0x50, 40, 98},     // keypad 2 / Down
    {81, 0x51, 34, 99},     // keypad 3 / Page Down
    {82, 0x52, 45, 96},     // keypad 0 / Insert
    {83, 0x53, 46, 110},    // keypad . / Delete
    {86, 0x56, 226, 0},     // the key between left Shift and Z on boards that have it
    {87, 0x57, 122, 0},     // F11
    {88, 0x58, 123, 0},     // F12
    {89, 0x73, 193, 0},     // Ro (Japanese boards)
    {96, E | 0x1C, 13, 0},  // keypad Enter
    {97, E | 0x1D, 17, 0},  // right Ctrl
    {98, E | 0x35, 111, 0}, // keypad /
    {99, E | 0x37, 44, 0},  // Print Screen
    {100, E | 0x38, 18, 0}, // right Alt
    {102, E | 0x47, 36, 0}, // Home
    {103, E | 0x48, 38, 0}, // Up
    {104, E | 0x49, 33, 0}, // Page Up
    {105, E | 0x4B, 37, 0}, // Left
    {106, E | 0x4D, 39, 0}, // Right
    {107, E | 0x4F, 35, 0}, // End
    {108, E | 0x50, 40, 0}, // Down
    {109, E | 0x51, 34, 0}, // Page Down
    {110, E | 0x52, 45, 0}, // Insert
    {111, E | 0x53, 46, 0}, // Delete
    {113, E | 0x20, 173, 0},  // Mute
    {114, E | 0x2E, 174, 0},  // Volume Down
    {115, E | 0x30, 175, 0},  // Volume Up
    {116, E | 0x5E, 0, 0},    // System Power: no virtual key
    {117, 0x59, 0, 0},        // keypad =
    {119, 0x45, 19, 0},       // Pause
    {121, 0x7E, 108, 0},      // keypad , (Brazilian boards)
    {124, 0x7D, 220, 0},      // Yen
    {125, E | 0x5B, 91, 0},   // left Windows
    {126, E | 0x5C, 92, 0},   // right Windows
    {127, E | 0x5D, 93, 0},   // Menu
    {128, E | 0x68, 169, 0},  // browser Stop
    {140, E | 0x21, 183, 0},  // Calculator
    {142, E | 0x5F, 95, 0},   // System Sleep
    {143, E | 0x63, 0, 0},    // System Wake
    {155, E | 0x6C, 180, 0},  // Mail
    {156, E | 0x66, 171, 0},  // browser Favorites
    {157, E | 0x6B, 182, 0},  // My Computer
    {158, E | 0x6A, 166, 0},  // browser Back
    {159, E | 0x69, 167, 0},  // browser Forward
    {163, E | 0x19, 176, 0},  // next track
    {164, E | 0x22, 179, 0},  // Play/Pause
    {165, E | 0x10, 177, 0},  // previous track
    {166, E | 0x24, 178, 0},  // Stop
    {172, E | 0x32, 172, 0},  // browser Home
    {173, E | 0x67, 168, 0},  // browser Refresh
    {183, 0x64, 124, 0},      {184, 0x65, 125, 0}, {185, 0x66, 126, 0}, {186, 0x67, 127, 0},  // F13..F16
    {187, 0x68, 128, 0},      {188, 0x69, 129, 0}, {189, 0x6A, 130, 0}, {190, 0x6B, 131, 0},  // F17..F20
    {191, 0x6C, 132, 0},      {192, 0x6D, 133, 0}, {193, 0x6E, 134, 0}, {194, 0x76, 135, 0},  // F21..F24
    {217, E | 0x65, 170, 0},  // browser Search
    {226, E | 0x6D, 181, 0},  // Media Select
};

const PcKey* FindPcKeyAt(int inputCode) {
  for (const PcKey& key : kPcKeys) {
    if (key.inputCode == inputCode) return &key;
  }
  return nullptr;
}

const PcKey* FindPcKeyByScanCode(std::uint16_t scanCode) {
  for (const PcKey& key : kPcKeys) {
    if (key.scanCode == scanCode) return &key;
  }
  return nullptr;
}

constexpr int kPrintScreenPosition = 99;

}  // namespace

KeyMessage CompleteKeyMessage(int virtualKey, std::uint16_t scanCode, const KeyEvent& event) {
  KeyMessage message;
  message.virtualKey = virtualKey;
  std::uint16_t data = scanCode;
  const bool ctrl = event.Has(keymodifier::kControl);
  const bool alt = event.Has(keymodifier::kAlt) || virtualKey == vk::kMenu;
  if (alt && !ctrl) data |= keydata::kAltHeld;
  if (event.release) {
    data |= keydata::kWasDown | keydata::kReleased;
  } else if (event.autoRepeat) {
    data |= keydata::kWasDown;
  }
  message.keyData = data;
  // With Ctrl held as well, Alt is the AltGr of other layouts and the keys are ordinary ones.
  message.systemKey = virtualKey == vk::kF10 || (alt && !ctrl);
  return message;
}

std::optional<KeyMessage> TranslateKeyEvent(const KeyEvent& event, const LockKeyState& locks) {
  // A toolkit's own auto-repeat releases are not sent by a PC keyboard.
  if (event.release && event.autoRepeat) return std::nullopt;
  if (event.systemKey) return CompleteKeyMessage(event.systemKey->virtualKey, event.systemKey->scanCode, event);
  const PcKey* key = FindPcKeyAt(event.position);
  if (key == nullptr) return std::nullopt;
  // Shift turns the digits of a Num Lock keypad into its navigation keys, as on a PC.
  const bool keypadDigits = event.keypadDigits.value_or(locks.numLock && !event.Has(keymodifier::kShift));
  const int virtualKey = keypadDigits && key->numLockVirtualKey != 0 ? key->numLockVirtualKey : key->virtualKey;
  // A PC keyboard driver gives Print Screen no key-down message, only its release.
  if (event.position == kPrintScreenPosition && !event.release) return std::nullopt;
  if (virtualKey == 0 && key->scanCode == 0) return std::nullopt;
  return CompleteKeyMessage(virtualKey, key->scanCode, event);
}

int PositionOfScanCode(std::uint16_t scanCode) {
  const PcKey* key = FindPcKeyByScanCode(scanCode);
  return key == nullptr ? 0 : key->inputCode;
}

}  // namespace zarvo
