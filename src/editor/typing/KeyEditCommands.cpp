/*
 * Carries out the Key Edit menu commands on the selected key's text and the view's caret state,
 * and reports which part of the view needs redrawing. InstallKeyEditCommands registers one handler
 * per id in kKeyEditCommands; each runs RunKeyEditCommand and turns its KeyEditRepaint into
 * RepaintAll or RepaintKeyInformation. Commands that need a value ask EditorDialogs first and do
 * nothing when the dialog returns none. Insertions go through InsertFunctionCode, or through
 * InsertCodeInDecimalDisplay for an ASCII code entered while the decimal display is on.
 */
#include "typing/KeyEditCommands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "UserInterfaceServices.h"
#include "dialogs/EditorDialogs.h"
#include "typing/KeyTyping.h"
#include "view/KeyboardView.h"
#include "view/ViewState.h"

namespace zarvo {
namespace {

// Every id listed here gets a handler. Each one needs a case in RunKeyEditCommand's switch, or its
// handler falls into the default case and does nothing.
constexpr CommandId kKeyEditCommands[] = {
    command::ClearKey,        command::SetAsciiMode,   command::SetScanCodeMode, command::InsertCapsCode,
    command::InsertDelayTime, command::EnterLevelSeparator, command::EnterShiftLevel, command::EnterAsciiCode,
    command::SwitchAsciiDisplay, command::SelectScanCode};

void HomeCarets(ViewState& state) {
  state.caret = 0;
  state.caretColumn = 0;
  state.codeDisplayCaret = 0;
}

// A selection outside 1..kKeyNumberCount changes no mode.
void SetSelectedMode(ViewState& state, std::uint8_t mode) {
  if (state.selectedKeyNumber < 1 || state.selectedKeyNumber > kKeyNumberCount) return;
  state.keyModes[static_cast<std::size_t>(state.selectedKeyNumber - 1)] = mode;
}

// The insertion of the function-code commands: it needs only some space left, whatever the inserted text takes.
KeyEditRepaint InsertFunctionCode(ViewState& state, CZarvoDoc& document, const std::string& text,
                                  bool homeInDecimalDisplay) {
  // The modified flag is set and the marks are cleared even when there is no space left and
  // nothing is inserted.
  document.SetModifiedFlag(true);
  if (document.SpaceLeft() > 0) {
    std::string& keyText = SelectedKeyText(state, document);
    // The caret is clamped to 0..size, so a stale caret still inserts at the start or the end of
    // the text.
    const auto at = static_cast<std::size_t>(std::clamp(state.caret, 0, static_cast<int>(keyText.size())));
    keyText.insert(at, text);
    state.caret = static_cast<int>(at + text.size());
    // The column advances by the inserted length up to kContentColumns. For example, column 10
    // plus "[Caps]" gives 16.
    state.caretColumn = std::min(kContentColumns, state.caretColumn + static_cast<int>(text.size()));
  }
  MarkSelectedKeyModified(state, document);
  // Caps, Delay and Separator pass true, so with the decimal display on they send all three carets
  // back to the start. ShiftLevel, the ASCII code and the scan code word leave the carets after
  // the insertion.
  if (homeInDecimalDisplay && state.asciiDisplayMode) HomeCarets(state);
  return KeyEditRepaint::All;
}

// Enter ASCII Code with the decimal display on: the character goes in front of the group the display caret
// stands on and both carets stay; the display caret then stands on the new character's group.
KeyEditRepaint InsertCodeInDecimalDisplay(ViewState& state, CZarvoDoc& document, char character) {
  document.SetModifiedFlag(true);
  std::string& keyText = SelectedKeyText(state, document);
  // The character is inserted only while some space is left. The display caret adjustment below
  // runs either way.
  if (document.SpaceLeft() > 0) {
    const auto at = static_cast<std::size_t>(std::clamp(state.caret, 0, static_cast<int>(keyText.size())));
    keyText.insert(at, 1, character);
  }
  // The display is rebuilt from the text after the insertion. If the display caret is not on a
  // "[", it walks forward to the next one or to the end. The column steps with it, but never past
  // kContentColumns or the display length.
  const std::string display = ToDecimalDisplay(keyText);
  const int length = static_cast<int>(display.size());
  // Positions outside the display read as '\0', so the walk stops at the display's end.
  auto at = [&](int index) { return index >= 0 && index < length ? display[static_cast<std::size_t>(index)] : '\0'; };
  if (at(state.codeDisplayCaret) != '[') {
    while (state.codeDisplayCaret < length && at(state.codeDisplayCaret) != '[') {
      ++state.codeDisplayCaret;
      if (state.caretColumn < kContentColumns && state.caretColumn < length) ++state.caretColumn;
    }
  }
  MarkSelectedKeyModified(state, document);
  return KeyEditRepaint::All;
}

KeyEditRepaint ClearKey(ViewState& state, CZarvoDoc& document) {
  document.SetModifiedFlag(true);
  HomeCarets(state);
  SelectedKeyText(state, document).clear();
  // On the TQ480, clearing the KeyLock key also clears its pair key. Only the key information is
  // redrawn.
  if (document.ModelCode() == kModelTQ480 && state.selectedKeyNumber == kTQ480KeyLockKeyNumber) {
    document.keyTexts[kTQ480KeyLockPairNumber - 1].clear();
  }
  return KeyEditRepaint::KeyInformation;
}

// The mode commands change neither the document's modified flag nor the marks: a key that loses its content by
// changing mode has not been edited yet.
KeyEditRepaint SetMode(ViewState& state, CZarvoDoc& document, std::uint8_t mode) {
  // The text is cleared only when the mode really changes between ASCII and scan code; choosing
  // the mode the key already has keeps its text. The decimal display is always switched off, and
  // codeDisplayCaret is left as it is.
  if (state.SelectedKeyInAsciiMode() != (mode == ViewState::kAsciiMode)) SelectedKeyText(state, document).clear();
  SetSelectedMode(state, mode);
  state.caret = 0;
  state.caretColumn = 0;
  state.asciiDisplayMode = false;
  return KeyEditRepaint::All;
}

KeyEditRepaint SwitchDisplay(ViewState& state, CZarvoDoc& document, UserInterfaceServices& services) {
  // Text that is not ASCII key text cannot be shown as decimal codes, so a warning is given and
  // nothing changes.
  if (!IsAsciiKeyText(SelectedKeyText(state, document))) {
    services.Warn(kWrongAsciiWordMessage);
    return KeyEditRepaint::None;
  }
  KeyEditRepaint repaint = KeyEditRepaint::None;
  // Only a key in ASCII mode toggles the display. A scan-code key still has its carets homed but
  // asks for no repaint.
  if (state.SelectedKeyInAsciiMode()) {
    state.asciiDisplayMode = !state.asciiDisplayMode;
    repaint = KeyEditRepaint::All;
  }
  HomeCarets(state);
  return repaint;
}

}  // namespace

KeyEditRepaint RunKeyEditCommand(CommandId id, ViewState& state, CZarvoDoc& document, EditorDialogs& dialogs,
                                 UserInterfaceServices& services) {
  switch (id) {
    case command::ClearKey:
      return ClearKey(state, document);
    case command::SetAsciiMode:
      return SetMode(state, document, ViewState::kAsciiMode);
    case command::SetScanCodeMode:
      return SetMode(state, document, ViewState::kScanCodeMode);
    case command::InsertCapsCode:
      return InsertFunctionCode(state, document, "[Caps]", true);
    case command::InsertDelayTime: {
      // The delay dialog's number goes straight into the word: 5 gives "[Delay5]".
      const std::optional<int> tenths = dialogs.AskDelayTime();
      if (!tenths) return KeyEditRepaint::None;
      return InsertFunctionCode(state, document, "[Delay" + std::to_string(*tenths) + "]", true);
    }
    case command::EnterLevelSeparator:
      return InsertFunctionCode(state, document, "[Separator]", true);
    case command::EnterShiftLevel: {
      const std::optional<int> level = dialogs.AskShiftLevel();
      if (!level) return KeyEditRepaint::None;
      return InsertFunctionCode(state, document, "[ShiftLevel" + std::to_string(*level) + "]", false);
    }
    case command::EnterAsciiCode: {
      const std::optional<int> code = dialogs.AskAsciiCode();
      if (!code) return KeyEditRepaint::None;
      // Only the low eight bits of the dialog's code are kept; 233 becomes the byte 0xE9.
      const char character = static_cast<char>(static_cast<unsigned char>(*code));
      // Outside the decimal display, the character is inserted at the caret like any other text,
      // with the carets left after it.
      if (state.asciiDisplayMode) return InsertCodeInDecimalDisplay(state, document, character);
      return InsertFunctionCode(state, document, std::string(1, character), false);
    }
    case command::SwitchAsciiDisplay:
      return SwitchDisplay(state, document, services);
    case command::SelectScanCode: {
      const std::optional<std::string> word = dialogs.AskScanCode();
      if (!word) return KeyEditRepaint::None;
      return InsertFunctionCode(state, document, *word, false);
    }
    // Any id outside the ten Key Edit commands asks for no repaint.
    default:
      return KeyEditRepaint::None;
  }
}

void InstallKeyEditCommands(KeyboardView& view, EditorDialogs& dialogs, UserInterfaceServices& services) {
  for (CommandId id : kKeyEditCommands) {
    // id is captured by value, so each handler keeps its own command. view, dialogs and services
    // are captured by reference and must outlive the handlers.
    view.SetCommandHandler(id, [&view, &dialogs, &services, id] {
      switch (RunKeyEditCommand(id, view.State(), view.Document(), dialogs, services)) {
        case KeyEditRepaint::None:
          break;
        case KeyEditRepaint::All:
          view.RepaintAll();
          break;
        case KeyEditRepaint::KeyInformation:
          view.RepaintKeyInformation();
          break;
      }
    });
  }
}

}  // namespace zarvo
