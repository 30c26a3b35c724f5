/*
 * Both resets go through SelectFirstKey and then put every key back in ASCII mode. The initial
 * update also homes the decimal display's caret and clears the display mode and the error flag.
 */
#include "view/ViewState.h"

namespace zarvo {

bool ViewState::SelectedKeyInAsciiMode() const {
  // A key number outside 1..kKeyNumberCount has no slot in keyModes, so it counts as ASCII.
  if (selectedKeyNumber < 1 || selectedKeyNumber > kKeyNumberCount) return true;
  return keyModes[static_cast<std::size_t>(selectedKeyNumber - 1)] != kScanCodeMode;
}

void ViewState::SelectFirstKey(int firstKeyNumber, CodeDisplayCaret codeDisplay) {
  selectedPosition = 0;
  selectedKeyNumber = firstKeyNumber;
  caret = 0;
  caretColumn = 0;
  if (codeDisplay == CodeDisplayCaret::Home) codeDisplayCaret = 0;
  escPrefix = false;
  shiftReleased = true;
}

void ResetForInitialUpdate(ViewState& state, int firstKeyNumber) {
  state.SelectFirstKey(firstKeyNumber, ViewState::CodeDisplayCaret::Home);
  state.keyModes = ViewState::FilledModes();
  state.asciiDisplayMode = false;
  state.wrongWord = false;
}

void ResetForModelSelection(ViewState& state, int firstKeyNumber) {
  state.SelectFirstKey(firstKeyNumber, ViewState::CodeDisplayCaret::Keep);
  state.keyModes = ViewState::FilledModes();
}

}  // namespace zarvo
