// The keyboard view as a command target: which commands it answers for, their states, and model selection.
#include <gtest/gtest.h>

#include "KeyboardViewFixture.h"
#include "commands/CommandIds.h"

namespace zarvo::testing {
namespace {

using Area = KeyboardView::RepaintArea;

class ViewCommandsTest : public ViewTest {};

// The first list is commands the view never answers for: it gives no state and does not claim
// them. The second is the view's own commands, which stay unanswered until a handler is set, after
// which they get a state.
TEST_F(ViewCommandsTest, AnswersOnlyForItsOwnCommands) {
  for (CommandId id : {command::New, command::Load, command::Save, command::SaveAs, command::LoadDefault,
                       command::ImportText, command::ExportText, command::Exit, command::About,
                       command::KeyWordList, command::ViewToolbar, command::ViewStatusBar, command::Rs232Protocol,
                       command::Copy, command::NextPane}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(View().OnUpdateCommand(id).has_value());
    EXPECT_FALSE(View().OnCommand(id));
  }
  for (CommandId id : {command::ClearKey, command::SetScanCodeMode, command::ReadFromKeyboard,
                       command::WriteIntoKeyboard, command::KeyboardProperties, command::ReaderProperties,
                       command::KeyboardOutput, command::SelectScanCode}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(View().OnUpdateCommand(id).has_value()) << "no handler yet";
    View().SetCommandHandler(id, [] {});
    EXPECT_TRUE(View().OnUpdateCommand(id).has_value());
  }
}

// Each case sets the selected key's text and mode, the model and the port, then compares the whole
// state. The second field of the state is the check mark, as the model cases show.
TEST_F(ViewCommandsTest, StatesFollowTheSelectedKeyModelAndPort) {
  const struct {
    const char* name;
    const char* text;
    std::uint8_t mode;
    std::int32_t model;
    int port;
    CommandId id;
    CommandState want;
  } cases[] = {
      {"scan-code key enables set ASCII", "[F1]", ViewState::kScanCodeMode, kModelTQ480, 0, command::SetAsciiMode,
       {true, false}},
      {"scan-code key enables select scan code", "[F1]", ViewState::kScanCodeMode, kModelTQ480, 0,
       command::SelectScanCode, {true, false}},
      {"scan-code key disables enter ASCII code", "[F1]", ViewState::kScanCodeMode, kModelTQ480, 0,
       command::EnterAsciiCode, {false, false}},
      {"ASCII key disables set ASCII", "", ViewState::kAsciiMode, kModelTQ480, 0, command::SetAsciiMode,
       {false, false}},
      {"empty key disables clear", "", ViewState::kAsciiMode, kModelTQ480, 0, command::ClearKey, {false, false}},
      {"filled key enables clear", "A", ViewState::kAsciiMode, kModelTQ480, 0, command::ClearKey, {true, false}},
      {"shift level needs an empty key", "A", ViewState::kAsciiMode, kModelTQ480, 0, command::EnterShiftLevel,
       {false, false}},
      {"shift level on an empty key", "", ViewState::kAsciiMode, kModelTQ480, 0, command::EnterShiftLevel,
       {true, false}},
      {"USB port allows scan-code mode", "", ViewState::kAsciiMode, kModelTQ480, 5, command::SetScanCodeMode,
       {true, false}},
      {"MV110 has no card reader", "", ViewState::kAsciiMode, kModelMV110, 0, command::ReaderProperties,
       {false, false}},
      {"MV150 has a card reader", "", ViewState::kAsciiMode, kModelMV150, 0, command::ReaderProperties,
       {true, false}},
      {"model check mark", "", ViewState::kAsciiMode, kModelTQ230, 0, command::SelectTQ230, {true, true}},
      {"other model unchecked", "", ViewState::kAsciiMode, kModelTQ230, 0, command::SelectTQ480, {true, false}},
  };
  // Handlers go in first because a command without one reports no state at all, and the comparison
  // would fail for that reason alone.
  for (const auto& c : cases) View().SetCommandHandler(c.id, [] {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The model changes only when the case needs another one. Then the view is reset so the
    // selection is valid on the new layout before the selected key is edited.
    if (Doc().ModelCode() != c.model) {
      Doc().ChangeModel(c.model);
      View().ResetView();
    }
    SelectedText() = c.text;
    State().keyModes[static_cast<std::size_t>(State().selectedKeyNumber - 1)] = c.mode;
    State().portType = static_cast<PortType>(c.port);
    EXPECT_EQ(View().OnUpdateCommand(c.id), c.want);
  }
}

// When the confirmation is refused, the command is still claimed. The model, the stored text, the
// selection and the profile stay as they were, and nothing repaints.
TEST_F(ViewCommandsTest, DeclinedModelSelectionChangesNothing) {
  confirmModelChange_ = [] { return false; };
  TextOfKeyNumber(5) = "abc";
  ClickKey(3);
  repaints_.clear();
  EXPECT_TRUE(View().OnCommand(command::SelectMV110));
  EXPECT_EQ(Doc().ModelCode(), kModelTQ480);
  // Passes both when the profile was never written and when it still holds TQ480.
  EXPECT_FALSE(profile_.Stored().has_value() && *profile_.Stored() != kModelTQ480);
  EXPECT_EQ(TextOfKeyNumber(5), "abc");
  EXPECT_EQ(State().selectedPosition, 3);
  EXPECT_TRUE(repaints_.empty());
}

// On a confirmed change the question is asked once. The model and profile switch, MV110 has 17
// keys, texts and key modes are cleared, and the selection and typing state go back to the start.
// The code-display caret, display mode and wrong-word flag are kept.
TEST_F(ViewCommandsTest, ConfirmedModelSelectionResetsTheViewButNotTheDisplayState) {
  int asked = 0;
  confirmModelChange_ = [&] {
    ++asked;
    return true;
  };
  TextOfKeyNumber(5) = "abc";
  ClickKey(3);
  State().caret = 2;
  State().caretColumn = 2;
  State().codeDisplayCaret = 7;
  State().asciiDisplayMode = true;
  State().wrongWord = true;
  State().escPrefix = true;
  State().shiftReleased = false;
  State().keyModes[10] = ViewState::kScanCodeMode;
  repaints_.clear();

  EXPECT_TRUE(View().OnCommand(command::SelectMV110));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Doc().ModelCode(), kModelMV110);
  EXPECT_EQ(profile_.Stored(), kModelMV110);
  EXPECT_EQ(Doc().KeyCount(), 17);
  EXPECT_EQ(TextOfKeyNumber(5), "");
  EXPECT_EQ(State().selectedPosition, 0);
  EXPECT_EQ(State().selectedKeyNumber, Doc().KeyNumberAt(0));
  EXPECT_EQ(State().caret, 0);
  EXPECT_EQ(State().caretColumn, 0);
  EXPECT_FALSE(State().escPrefix);
  EXPECT_TRUE(State().shiftReleased);
  EXPECT_EQ(State().keyModes[10], ViewState::kAsciiMode);
  // Left as they were.
  EXPECT_EQ(State().codeDisplayCaret, 7);
  EXPECT_TRUE(State().asciiDisplayMode);
  EXPECT_TRUE(State().wrongWord);
  EXPECT_EQ(repaints_, std::vector<Area>{Area::All});
}

// A default ViewState serves as the reference. Only the first key number and the chosen port are
// filled in, since those are the two things an initial update does not reset to defaults.
TEST_F(ViewCommandsTest, InitialUpdateResetsTheWholeEditingState) {
  ClickKey(3);
  State().caret = 2;
  State().codeDisplayCaret = 7;
  State().caretColumn = 2;
  State().asciiDisplayMode = true;
  State().wrongWord = true;
  State().escPrefix = true;
  State().shiftReleased = false;
  State().keyModes[10] = ViewState::kScanCodeMode;
  View().SetPort(PortType::Usb, "USB");
  View().OnInitialUpdate();
  ViewState fresh;
  fresh.selectedKeyNumber = Doc().KeyNumberAt(0);
  fresh.portType = PortType::Usb;
  fresh.portName = "USB";
  const ViewState& now = State();
  EXPECT_EQ(now.selectedPosition, fresh.selectedPosition);
  EXPECT_EQ(now.selectedKeyNumber, fresh.selectedKeyNumber);
  EXPECT_EQ(now.caret, 0);
  EXPECT_EQ(now.codeDisplayCaret, 0);
  EXPECT_EQ(now.caretColumn, 0);
  EXPECT_EQ(now.keyModes, fresh.keyModes);
  EXPECT_FALSE(now.asciiDisplayMode);
  EXPECT_FALSE(now.wrongWord);
  EXPECT_FALSE(now.escPrefix);
  EXPECT_TRUE(now.shiftReleased);
  EXPECT_EQ(now.portName, "USB") << "the port stays chosen across templates";
}

// A set handler runs once per OnCommand. The count staying at 1 afterwards shows the unhandled
// command ran nothing.
TEST_F(ViewCommandsTest, LaterFeaturesPlugInTheirHandlers) {
  int cleared = 0;
  View().SetCommandHandler(command::ClearKey, [&] { ++cleared; });
  EXPECT_TRUE(View().OnCommand(command::ClearKey));
  EXPECT_EQ(cleared, 1);
  // A view command without a handler yet is not claimed, so the frame shows it disabled.
  EXPECT_FALSE(View().OnCommand(command::WriteIntoKeyboard));
  EXPECT_FALSE(View().OnUpdateCommand(command::WriteIntoKeyboard).has_value());
  EXPECT_EQ(cleared, 1);
}

}  // namespace
}  // namespace zarvo::testing
