/*
 * Decides whether the Enter ASCII Code dialog's text is taken and holds the fixed key-word list of
 * the Select Scan Code dialog.
 */
#include "dialogs/ValueDialogs.h"

#include <cctype>

namespace zarvo {

// The two checks run in order: "", "abc" and "300" fail the first, whole number 0..255, and get
// kByteRangeMessage; "0" and "241" pass it but fail 1..240 and get kAsciiCodeRangeMessage; " 32 "
// gives 32.
std::variant<int, std::string> ParseAsciiCode(const std::string& text) {
  // Blanks around the number are allowed; a sign, a fraction or letters are not a whole number.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin == end) return std::string(kByteRangeMessage);
  int value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::string(kByteRangeMessage);
    value = value * 10 + (text[i] - '0');
    // Stopping once value passes 255 keeps a long run of digits from overflowing int; leading
    // zeros still pass, so "0065" gives 65.
    if (value > 255) return std::string(kByteRangeMessage);
  }
  if (value < 1 || value > 240) return std::string(kAsciiCodeRangeMessage);
  return value;
}

// A function-local static: every call returns a reference to the same array, which lives until the
// program ends, so callers may keep the views.
const std::array<std::string_view, 80>& ScanCodeWords() {
  static constexpr std::array<std::string_view, 80> kWords = {
      "[F1]",          "[F2]",          "[F3]",         "[F4]",         "[F5]",
      "[F6]",          "[F7]",          "[F8]",         "[F9]",         "[F10]",
      "[F11]",         "[F12]",         "[ESC]",        "[Backspace]",  "[Tab]",
      "[CapsLock]",    "[Enter]",       "[Shift]",      "[RightShift]", "[Ctrl]",
      "[RightCtrl]",   "[Alt]",         "[RightAlt]",   "[Space]",      "[Insert]",
      "[Delete]",      "[Home]",        "[End]",        "[PageUp]",     "[PageDown]",
      "[ArrowUp]",     "[ArrowLeft]",   "[ArrowRight]", "[ArrowDown]",  "[NumLock]",
      "[ScrollLk]",    "[PrintScreen]", "[PauseBreak]", "[Win]",        "[RightWin]",
      "[Menu]",        "[Ctrl+PauseBreak]", "[Ctrl+PrintScreen]", "[Alt+PrintScreen]", "[PAD0]",
      "[PAD1]",        "[PAD2]",        "[PAD3]",       "[PAD4]",       "[PAD5]",
      "[PAD6]",        "[PAD7]",        "[PAD8]",       "[PAD9]",       "[PAD+]",
      "[PAD-]",        "[PAD*]",        "[PAD/]",       "[PAD.]",       "[PADEnter]",
      "",              "[SystemPower]", "[SystemSleep]", "[SystemWake]", "[Stop]",
      "[PlayPause]",   "[Mute]",        "[VolumeUp]",   "[VolumeDown]", "[MediaSelect]",
      "[Mail]",        "[Calculator]",  "[MyComputer]", "[WWWSearch]",  "[WWWHome]",
      "[WWWBack]",     "[WWWForward]",  "[WWWStop]",    "[WWWRefresh]", "[WWWFavorites]",
  };
  return kWords;
}

}  // namespace zarvo
