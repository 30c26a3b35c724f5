#include "view/ViewState.h"

namespace zarvo {

bool ViewState::SelectedKeyInAsciiMode() const {
  if (selectedKeyNumber < 1 || selectedKeyNumber > kKeyNumberCount) return true;
  return keyModes[static_cast<std::size_t>(selectedKeyNumber - 1)] != kScanCodeMode;
}

void ResetForInitialUpdate(ViewState& state, int firstKeyNumber) {
  ResetForModelSelection(state, firstKeyNumber);
  state.codeDisplayCaret = 0;
  state.asciiDisplayMode = false;
  state.wrongWord = false;
}

void ResetForModelSelection(ViewState& state, int firstKeyNumber) {
  state.selectedPosition = 0;
  state.selectedKeyNumber = firstKeyNumber;
  state.caret = 0;
  state.caretColumn = 0;
  state.escPrefix = false;
  state.shiftReleased = true;
  state.keyModes = ViewState::FilledModes();
}

}  // namespace zarvo
