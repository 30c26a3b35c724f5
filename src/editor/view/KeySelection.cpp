#include "view/KeySelection.h"

#include <algorithm>
#include <string>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "view/DecimalGroups.h"
#include "view/ViewPainter.h"

namespace zarvo {
namespace {

const std::string& KeyTextOf(const CZarvoDoc& document, int keyNumber) {
  static const std::string kNoText;
  if (keyNumber < 1 || keyNumber > kKeyNumberCount) return kNoText;
  return document.keyTexts[static_cast<std::size_t>(keyNumber - 1)];
}

void SetModeFromText(ViewState& state, const CZarvoDoc& document) {
  if (state.selectedKeyNumber < 1 || state.selectedKeyNumber > kKeyNumberCount) return;
  state.keyModes[static_cast<std::size_t>(state.selectedKeyNumber - 1)] =
      IsAsciiKeyText(KeyTextOf(document, state.selectedKeyNumber)) ? ViewState::kAsciiMode
                                                                    : ViewState::kScanCodeMode;
}

bool InsideContentLine(int x, int y) {
  return x > view::kContentLine.left && x < view::kContentLine.right && y > view::kContentLine.top &&
         y < view::kContentLine.bottom;
}

void PlaceCaret(ViewState& state, const CZarvoDoc& document, int x) {
  const int column = (x - 99) / view::kCharacterAdvance;  // truncates towards zero: 0..85
  const std::string& text = KeyTextOf(document, state.selectedKeyNumber);

  if (!state.asciiDisplayMode) {
    const int length = static_cast<int>(text.size());
    if (length <= kContentColumns && column > length) {
      state.caretColumn = length;
      state.caret = length;
    } else {
      state.caret += column - state.caretColumn;
      state.caretColumn = column;
      // A long text scrolled so that its end stands left of the click: the caret stops at the end of the text, so
      // that typing never inserts beyond it.
      if (state.caret > length) {
        state.caretColumn = std::max(0, state.caretColumn - (state.caret - length));
        state.caret = length;
      }
    }
    return;
  }

  // The decimal form shows every character or word as one bracketed group; the caret snaps back to the start of
  // the group it landed in.
  const std::string display = ToDecimalDisplay(text);
  const int length = static_cast<int>(display.size());
  if (length <= kContentColumns && column > length) {
    state.caretColumn = length;
    state.codeDisplayCaret = length;
  } else {
    state.codeDisplayCaret += column - state.caretColumn;
    state.caretColumn = column;
    auto opensGroup = [&](int index) {
      return index >= 0 && index < length && display[static_cast<std::size_t>(index)] == '[';
    };
    while (state.codeDisplayCaret > 0 && !opensGroup(state.codeDisplayCaret)) {
      --state.codeDisplayCaret;
      state.caretColumn = std::max(0, state.caretColumn - 1);
    }
  }
  // The text caret goes in front of the character or word the group stands for; counting the groups alone would
  // put it inside a word such as "[CR]", and the next insertion would break that word.
  state.caret = TextCaretBeforeGroup(text, GroupsBefore(display, state.codeDisplayCaret));
}

int HitTest(const CZarvoDoc& document, int x, int y) {
  const auto& keys = document.ModelTables().keys;
  const int count = std::min(document.KeyCount(), static_cast<int>(keys.size()));
  for (int i = 0; i < count; ++i) {
    const KeyLayout& key = keys[static_cast<std::size_t>(i)];
    if (key.x < x && x < key.x + key.w && key.y < y && y < key.y + key.h) return i;
  }
  return -1;
}

void Select(ViewState& state, const CZarvoDoc& document, int listPosition) {
  state.selectedPosition = listPosition;
  state.selectedKeyNumber = document.KeyNumberAt(listPosition);
}

}  // namespace

ClickOutcome ClickView(ViewState& state, const CZarvoDoc& document, int x, int y) {
  if (InsideContentLine(x, y)) {
    PlaceCaret(state, document, x);
    return ClickOutcome::CaretPlaced;
  }
  int target = HitTest(document, x, y);
  if (target < 0) return ClickOutcome::None;
  if (!IsValidKeyText(KeyTextOf(document, state.selectedKeyNumber))) return ClickOutcome::RefusedInvalid;

  // The nameless key right of "}" is the upper half of the L-shaped Enter.
  if (HasLShapedEnter(document.ModelCode()) && target == kEnterUpperPosition) target = kEnterPosition;
  const int previousKeyNumber = state.selectedKeyNumber;
  Select(state, document, target);
  state.caret = 0;
  state.caretColumn = 0;
  SetModeFromText(state, document);
  if (state.selectedKeyNumber != previousKeyNumber) state.asciiDisplayMode = false;
  return ClickOutcome::KeySelected;
}

NavigateOutcome NavigateView(ViewState& state, const CZarvoDoc& document, int direction) {
  if (!IsValidKeyText(KeyTextOf(document, state.selectedKeyNumber))) {
    state.wrongWord = true;
    return NavigateOutcome::RefusedInvalid;
  }
  Select(state, document, document.Neighbour(direction, state.selectedPosition));
  state.caret = 0;
  state.codeDisplayCaret = 0;
  state.caretColumn = 0;
  SetModeFromText(state, document);
  state.asciiDisplayMode = false;
  return NavigateOutcome::Moved;
}

}  // namespace zarvo
