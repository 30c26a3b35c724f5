#pragma once
// Choosing the key to edit (mouse and arrow keys) and placing the caret in its content with the mouse. Neither
// leaves a key whose text would not encode, so a broken text is always corrected where it was typed.
#include "view/ViewState.h"

namespace zarvo {

class CZarvoDoc;

enum class ClickOutcome {
  None,            // a gap, a border line or outside every key: nothing changes, nothing is repainted
  CaretPlaced,     // inside the content line: repaint the content line
  KeySelected,     // a key was hit and selected: repaint the whole view
  RefusedInvalid,  // a key was hit but the selected key's text is not valid: show the wrong-word message
};

enum class NavigateOutcome {
  Moved,           // the neighbour is selected
  RefusedInvalid,  // the wrong-word flag is set; the selection stays
};

// Left button press at view pixel (x, y).
ClickOutcome ClickView(ViewState& state, const CZarvoDoc& document, int x, int y);

// Arrow-key selection; direction as zarvo::Direction. The whole view is repainted in either outcome.
NavigateOutcome NavigateView(ViewState& state, const CZarvoDoc& document, int direction);

}  // namespace zarvo
