#pragma once
// The small value dialogs of the Key Edit commands: their layouts, the texts they start with and the rules by which
// OK takes a value. The front ends build their controls from these.
#include <array>
#include <string>
#include <string_view>
#include <variant>

namespace zarvo {

// `CDelayTime` and `CShiftLevel` share one shape: two labels, a number edit with an up/down control made at
// creation in pixels, OK and Cancel. Positions in dialog units, except the edit's rectangle, which is in pixels.
struct NumberDialogLayout {
  const char* caption;
  int width;
  int height;
  int okY;
  int cancelY;
  const char* label;
  int labelX;
  int labelY;
  const char* rangeLabel;
  int rangeLabelX;
  int rangeLabelY;
  int editLeft;  // pixels
  int editRight;
  int minimum;
  int maximum;
};

namespace numberdialog {
inline constexpr int kEditId = 113;
inline constexpr int kUpDownId = 114;
inline constexpr int kEditTop = 25;  // pixels
inline constexpr int kEditBottom = 45;
// Width of the up/down control that takes the right end of the edit's rectangle.
inline constexpr int kUpDownWidth = 16;
inline constexpr int kButtonX = 129;
inline constexpr int kInitialValue = 1;
}  // namespace numberdialog

// The delay of a [Delay n] word in tenths of a second, 1..100, starting at 1.
inline constexpr NumberDialogLayout kDelayTimeLayout{"Put Delay Time", 186, 49, 7, 24, "Time:", 21, 16,
                                                     " x 0.1 second", 77, 17, 65, 110, 1, 100};
// The level of a [ShiftLevel n] word, 1..9, starting at 1.
inline constexpr NumberDialogLayout kShiftLevelLayout{"Put Shift Level Code", 186, 42, 7, 21, "Level No:", 13, 16,
                                                      "(1--9)", 76, 16, 70, 105, 1, 9};

// `CInputASCIICode`: a character given by its decimal code, for Enter ASCII Code.
namespace asciicode {
inline constexpr const char* kCaption = "Input ASCII Code";
inline constexpr int kEditId = 1025;
inline constexpr int kInitialCode = 32;
}  // namespace asciicode

// The two range messages of the dialog framework for a byte that must lie within 1..240.
inline constexpr const char* kByteRangeMessage = "Enter an integer between 0 and 255.";
inline constexpr const char* kAsciiCodeRangeMessage = "Enter an integer between 1 and 240.";

// The code typed into the edit, or the message that refuses it: a whole number 0..255 first, then one of 1..240.
std::variant<int, std::string> ParseAsciiCode(const std::string& text);

// `CInputSCanCode`: a key word picked from a list (or typed freely), for Select Scan Code. OK takes the text as it
// stands, unchecked.
namespace scancode {
inline constexpr const char* kCaption = "Input Scan Code";
inline constexpr int kComboId = 1081;
inline constexpr std::string_view kInitialWord = "[F6]";
}  // namespace scancode

// The list in the order users know it, the empty entry included.
const std::array<std::string_view, 80>& ScanCodeWords();

}  // namespace zarvo
