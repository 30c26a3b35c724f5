// The reset every new template, model selection and transfer starts from.
#include "view/ViewState.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Every field is set away from its reset value so each check shows whether a reset touched it; key
// 12 is keyModes[11].
ViewState MidEdit() {
  ViewState state;
  state.selectedPosition = 7;
  state.selectedKeyNumber = 12;
  state.caret = 4;
  state.codeDisplayCaret = 9;
  state.caretColumn = 5;
  state.keyModes[11] = ViewState::kScanCodeMode;
  state.asciiDisplayMode = true;
  state.wrongWord = true;
  state.escPrefix = true;
  state.shiftReleased = false;
  return state;
}

TEST(ViewState, SelectFirstKeyHomesTheSelectionAndTheCaretsAndLeavesTheModes) {
  struct Case {
    ViewState::CodeDisplayCaret codeDisplay;
    int codeDisplayCaret;
  };
  for (const Case c : {Case{ViewState::CodeDisplayCaret::Keep, 9}, Case{ViewState::CodeDisplayCaret::Home, 0}}) {
    ViewState state = MidEdit();
    // With Keep the code display caret stays at 9, with Home it returns to 0; modes, display flag
    // and error flag are untouched either way.
    state.SelectFirstKey(33, c.codeDisplay);
    EXPECT_EQ(state.selectedPosition, 0);
    EXPECT_EQ(state.selectedKeyNumber, 33);
    EXPECT_EQ(state.caret, 0);
    EXPECT_EQ(state.caretColumn, 0);
    EXPECT_EQ(state.codeDisplayCaret, c.codeDisplayCaret);
    EXPECT_FALSE(state.escPrefix);
    EXPECT_TRUE(state.shiftReleased);
    EXPECT_EQ(state.keyModes[11], ViewState::kScanCodeMode);
    EXPECT_TRUE(state.asciiDisplayMode);
    EXPECT_TRUE(state.wrongWord);
  }
}

TEST(ViewState, ResetsForANewTemplateAndForAModelSelection) {
  struct Case {
    void (*reset)(ViewState&, int);
    int codeDisplayCaret;
    bool displayAndErrorStay;
  };
  // Both resets refill the key modes; only the model selection keeps the code display caret, the
  // display flag and the error flag.
  for (const Case c : {Case{ResetForInitialUpdate, 0, false}, Case{ResetForModelSelection, 9, true}}) {
    ViewState state = MidEdit();
    c.reset(state, 33);
    EXPECT_EQ(state.selectedKeyNumber, 33);
    EXPECT_EQ(state.caret, 0);
    EXPECT_EQ(state.codeDisplayCaret, c.codeDisplayCaret);
    EXPECT_EQ(state.keyModes, ViewState::FilledModes());
    EXPECT_EQ(state.asciiDisplayMode, c.displayAndErrorStay);
    EXPECT_EQ(state.wrongWord, c.displayAndErrorStay);
    EXPECT_FALSE(state.escPrefix);
  }
}

}  // namespace
}  // namespace zarvo
