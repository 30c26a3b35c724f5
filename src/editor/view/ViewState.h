#pragma once
// The keyboard view's editing state: what is selected, where the caret stands and how the content is shown.
// Selection, typing and the key edit commands change it; the painter only reads it.
#include <array>
#include <cstdint>
#include <string>

#include "KeyboardImage.h"
#include "PortType.h"

namespace zarvo {

struct ViewState {
  static constexpr std::uint8_t kScanCodeMode = 0;
  static constexpr std::uint8_t kAsciiMode = 1;

  int selectedPosition = 0;   // list position of the selected key
  int selectedKeyNumber = 1;  // key number of that list position
  int caret = 0;              // insertion point in the selected key's text
  int codeDisplayCaret = 0;   // insertion point in the decimal display form of that text
  int caretColumn = 0;        // column of the caret in the content line, 0..kContentColumns
  // Indexed by key number - 1: kAsciiMode or kScanCodeMode.
  std::array<std::uint8_t, kKeyNumberCount> keyModes = FilledModes();
  bool asciiDisplayMode = false;
  bool wrongWord = false;
  bool escPrefix = false;
  bool shiftReleased = true;
  std::string portName;  // "PS2" or "USB"; empty until a port has been chosen
  PortType portType = PortType::Ps2;  // the link in use

  bool SelectedKeyInAsciiMode() const;

  // Whether a reset homes the caret of the decimal display form too.
  enum class CodeDisplayCaret { Keep, Home };
  // Every reset starts here: first key selected, text caret and column home, no ESC or Shift pending. A model
  // selection keeps the decimal display's caret where it was; a new template and a transfer home it.
  void SelectFirstKey(int firstKeyNumber, CodeDisplayCaret codeDisplayCaret);

  static std::array<std::uint8_t, kKeyNumberCount> FilledModes() {
    std::array<std::uint8_t, kKeyNumberCount> modes{};
    modes.fill(kAsciiMode);
    return modes;
  }
};

// Columns of the content line; the caret column runs 0..kContentColumns.
inline constexpr int kContentColumns = 85;

// The reset each new or opened template gets: first key selected, carets home, every key in ASCII mode,
// display mode off, no error showing, no ESC or Shift pending.
void ResetForInitialUpdate(ViewState& state, int firstKeyNumber);

// The reset after a model selection. It leaves the code-display caret, the display mode and the error line alone.
void ResetForModelSelection(ViewState& state, int firstKeyNumber);

}  // namespace zarvo
