/*
 * Routes mouse clicks, key presses and menu commands into key selection, the installed typing
 * handlers and the undo history, and asks for repaints through callbacks. The history is kept in
 * step with the document by comparing its save and replace counters with the ones last seen: a
 * replace (New, Load) clears the history, and a save marks the present state as saved. Each edit
 * is captured before and after it runs. It is recorded only when IsEdited finds a change: typing
 * is recorded as a run per key, and a command as one step.
 */
#include "view/KeyboardView.h"

#include <algorithm>
#include <array>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "UserInterfaceServices.h"
#include "commands/CommandTable.h"
#include "commands/UpdateRules.h"
#include "input/LockKeys.h"
#include "input/PcKeys.h"
#include "view/Clipboard.h"
#include "view/KeySelection.h"
#include "view/ViewPainter.h"

namespace zarvo {
namespace {

// A letter key's name as the shortcut table writes it; empty for every other key.
std::string LetterOf(int virtualKey) {
  // The name is the single byte of the virtual-key code itself, so the letter codes must equal
  // their characters.
  if (virtualKey < vk::kLetterA || virtualKey > vk::kLetterZ) return {};
  return std::string(1, static_cast<char>(virtualKey));
}

// The commands the view may claim; except for Undo, Redo and the model selections, each one is
// claimed only once a handler is set for it.
constexpr std::array<CommandId, 26> kViewCommands = {
    command::Undo,              command::Redo,                command::Cut,
    command::Copy,              command::Paste,
    command::ClearKey,          command::SetAsciiMode,        command::SetScanCodeMode,
    command::InsertCapsCode,    command::InsertDelayTime,     command::EnterLevelSeparator,
    command::EnterShiftLevel,   command::EnterAsciiCode,      command::SwitchAsciiDisplay,
    command::SelectScanCode,    command::ReadFromKeyboard,    command::WriteIntoKeyboard,
    command::KeyboardProperties, command::ReaderProperties,   command::KeyboardOutput,
    command::SelectTQ210,       command::SelectTQ230,         command::SelectTQ480,
    command::SelectMV130,       command::SelectMV150,         command::SelectMV110};

}  // namespace

KeyboardView::KeyboardView(Parts parts)
    : document_(parts.document),
      services_(parts.services),
      confirmModelChange_(std::move(parts.confirmModelChange)),
      repaintTarget_(std::move(parts.repaintTarget)),
      lockKeys_(parts.lockKeys),
      clipboard_(parts.clipboard),
      statusTarget_(std::move(parts.statusTarget)) {}

void KeyboardView::OnInitialUpdate() {
  // A new or opened template starts a history of its own.
  history_.Clear();
  // Taking the counters now keeps the New or Load that led here from being seen as a later replace
  // by SyncHistory.
  seenSaves_ = document_.SaveCount();
  seenReplaces_ = document_.ReplaceCount();
  ResetForInitialUpdate(state_, document_.KeyNumberAt(0));
  RepaintAll();
  if (initialUpdateHandler_) initialUpdateHandler_();
}

void KeyboardView::ResetView() { ResetForModelSelection(state_, document_.KeyNumberAt(0)); }

void KeyboardView::SelectModel(std::int32_t modelCode) {
  // The model changes first, so ResetView reads position 0 from the new model's key list.
  document_.ChangeModel(modelCode);
  ResetView();
  RepaintAll();
}

void KeyboardView::SetCommandHandler(CommandId id, std::function<void()> handler) {
  // One entry per id: a second call replaces the handler. An empty handler stays in the list, but
  // HandlesCommand skips it.
  for (auto& entry : commandHandlers_) {
    if (entry.first == id) {
      entry.second = std::move(handler);
      return;
    }
  }
  commandHandlers_.emplace_back(id, std::move(handler));
}

bool KeyboardView::IsViewCommand(CommandId id) {
  return std::find(kViewCommands.begin(), kViewCommands.end(), id) != kViewCommands.end();
}

bool KeyboardView::HandlesCommand(CommandId id) const {
  if (ModelCodeOfSelectCommand(id) != 0 || id == command::Undo || id == command::Redo) return true;
  // A menu item that does nothing when chosen would mislead the user, so a command whose feature has not plugged
  // in its handler is left unclaimed and shows disabled.
  return IsViewCommand(id) && std::any_of(commandHandlers_.begin(), commandHandlers_.end(),
                                          [id](const auto& entry) { return entry.first == id && entry.second; });
}

void KeyboardView::SetPort(PortType portType, const std::string& portName) {
  state_.portType = portType;
  state_.portName = portName;
  RepaintAll();
}

void KeyboardView::OnLButtonDown(int x, int y) {
  // Taken before the click, so AfterSelection can end the typing run when another key gets
  // selected; a refused click leaves the selection as it was.
  const int keyBefore = state_.selectedKeyNumber;
  const ClickOutcome outcome = ClickView(state_, document_, x, y);
  AfterSelection(keyBefore);
  switch (outcome) {
    case ClickOutcome::None:
      break;
    case ClickOutcome::CaretPlaced:
      RepaintContentLine();
      break;
    case ClickOutcome::KeySelected:
      RepaintAll();
      break;
    case ClickOutcome::RefusedInvalid:
      services_.ShowMessage(kWrongWordMessage, MessageIcon::Exclamation, kEditorCaption);
      break;
  }
}

void KeyboardView::Navigate(int direction) {
  const int keyBefore = state_.selectedKeyNumber;
  // The outcome is not needed here: a refusal sets the wrong-word flag in the state, and the whole
  // view is repainted either way.
  NavigateView(state_, document_, direction);
  AfterSelection(keyBefore);
  RepaintAll();
}

// Without a lock-key source, the locks read as a default LockKeyState.
LockKeyState KeyboardView::PresentLocks() const { return lockKeys_ != nullptr ? lockKeys_->State() : LockKeyState{}; }

void KeyboardView::OnKeyDown(int virtualKey, int /*repeatCount*/, std::uint16_t keyData) {
  // The repeat count is ignored, so each auto-repeat message counts as one press.
  KeyDown(virtualKey, keyData, PresentLocks().capsLock);
}

void KeyboardView::KeyDown(int virtualKey, std::uint16_t keyData, bool capsLock) {
  if (keyDownHandler_) {
    // Syncing first makes a save or replace since the last edit take effect before `before` is
    // captured.
    SyncHistory();
    const int keyBefore = state_.selectedKeyNumber;
    EditState before = CaptureEditState(document_, state_);
    keyDownHandler_(virtualKey, keyData, capsLock);
    // The step is filed under the key selected before the press, so a press that also moves the
    // selection still closes the run in the key it edited.
    if (IsEdited(before, CaptureEditState(document_, state_))) history_.RecordTyping(std::move(before), keyBefore);
    AfterSelection(keyBefore);
  }
  // The view is repainted even when no typing handler is installed.
  RepaintAll();
}

void KeyboardView::AfterSelection(int keyNumberBefore) {
  if (state_.selectedKeyNumber != keyNumberBefore) history_.EndTyping();
}

void KeyboardView::SyncHistory() {
  // A replace wins over a save: Clear already makes the present state the saved one, so both
  // counters are simply taken over.
  if (document_.ReplaceCount() != seenReplaces_) {
    history_.Clear();
    seenReplaces_ = document_.ReplaceCount();
    seenSaves_ = document_.SaveCount();
  } else if (document_.SaveCount() != seenSaves_) {
    history_.MarkSaved();
    seenSaves_ = document_.SaveCount();
  }
}

void KeyboardView::RunAsStep(const std::function<void()>& change) {
  SyncHistory();
  // Ends any typing run, so a command never joins the steps typed before it.
  history_.EndTyping();
  EditState before = CaptureEditState(document_, state_);
  change();
  // The change replaced the template, so `before` belongs to another template and is not recorded.
  if (document_.ReplaceCount() != seenReplaces_) {
    SyncHistory();  // New or Load: the old steps belong to another template
    return;
  }
  // Read From KB may save the template first, at its question: the state before the read is then the saved one.
  const bool savedDuring = document_.SaveCount() != seenSaves_;
  seenSaves_ = document_.SaveCount();
  if (IsEdited(before, CaptureEditState(document_, state_))) {
    history_.Record(std::move(before), savedDuring);
  } else if (savedDuring) {
    // Nothing was edited, but the file now matches the present state.
    history_.MarkSaved();
  }
}

// Steps left from a replaced template are not offered; SyncHistory would clear them.
bool KeyboardView::CanUndo() const { return document_.ReplaceCount() == seenReplaces_ && history_.CanUndo(); }
bool KeyboardView::CanRedo() const { return document_.ReplaceCount() == seenReplaces_ && history_.CanRedo(); }

void KeyboardView::Undo() {
  // Syncing first makes AtSavedState compare against the latest save.
  SyncHistory();
  // The present state goes onto the redo stack, so Redo can bring it back.
  std::optional<EditState> edit = history_.Undo(CaptureEditState(document_, state_));
  if (!edit) return;
  RestoreEdit(*edit);
  // Back where the file is, the save question would ask for nothing; anywhere else the template differs from it.
  document_.SetModifiedFlag(!history_.AtSavedState());
  RepaintAll();
}

void KeyboardView::Redo() {
  SyncHistory();
  std::optional<EditState> edit = history_.Redo(CaptureEditState(document_, state_));
  if (!edit) return;
  RestoreEdit(*edit);
  document_.SetModifiedFlag(true);
  RepaintAll();
}

void KeyboardView::RestoreEdit(const EditState& edit) {
  // A caption that names the template's file stays: the file has not changed. Other captions (a model, a text
  // template) go back with the edit that set them.
  const bool fileTitle = !document_.PathName().empty() && document_.Title() == FileNameOf(document_.PathName());
  document_.RestoreContent(edit.document);
  if (!fileTitle && document_.Title() != edit.document.title) document_.SetTitle(edit.document.title);
  state_.selectedPosition = edit.selectedPosition;
  state_.selectedKeyNumber = edit.selectedKeyNumber;
  state_.caret = edit.caret;
  state_.codeDisplayCaret = edit.codeDisplayCaret;
  state_.caretColumn = edit.caretColumn;
  state_.keyModes = edit.keyModes;
  state_.asciiDisplayMode = edit.asciiDisplayMode;
  // A pending escape prefix or wrong-word message from the replaced state does not carry over.
  state_.escPrefix = false;
  state_.wrongWord = false;
}

void KeyboardView::OnKeyUp(int /*virtualKey*/, int /*repeatCount*/, std::uint16_t keyData) {
  if (keyUpHandler_) keyUpHandler_(keyData);
}

bool KeyboardView::OnKeyEvent(const KeyEvent& event) {
  // The locks come from the event and not from the lock-key source, so a press is judged by the
  // Caps Lock state it carries.
  const LockKeyState locks = LocksOf(event, PresentLocks());
  const std::optional<KeyMessage> message = TranslateKeyEvent(event, locks);
  // System keys (F10, keys with Alt) belong to the menus, not to typing.
  if (!message || message->systemKey) return false;
  // The interceptor sees each press and release before typing does; when it returns true, the
  // event is consumed.
  if (keyInterceptor_ && keyInterceptor_(*message, locks)) return true;
  // A letter with modifiers that only show shortcut labels is swallowed, so it types nothing.
  if (IsLabelOnlyHint(event.modifiers, LetterOf(message->virtualKey))) return true;
  if (message->IsRelease()) {
    OnKeyUp(message->virtualKey, 1, message->keyData);
  } else {
    KeyDown(message->virtualKey, message->keyData, locks.capsLock);
  }
  return true;
}

void KeyboardView::SetTypingHandlers(KeyDownHandler keyDown, KeyUpHandler keyUp) {
  // Either handler may be empty: with no key-down handler a press only repaints, and with no
  // key-up handler a release does nothing.
  keyDownHandler_ = std::move(keyDown);
  keyUpHandler_ = std::move(keyUp);
}

void KeyboardView::RepaintAll() { Repaint(RepaintArea::All); }
void KeyboardView::RepaintContentLine() { Repaint(RepaintArea::ContentLine); }
void KeyboardView::RepaintKeyInformation() { Repaint(RepaintArea::KeyInformation); }

void KeyboardView::Repaint(RepaintArea area) {
  // The observer is told before the real target; either may be absent.
  if (repaintObserver_) repaintObserver_(area);
  if (repaintTarget_) repaintTarget_(area);
}

void KeyboardView::Paint(Canvas& canvas, int width, int height) const {
  view::PaintView(canvas, state_, document_, width, height);
  // The overlay is drawn last, so it lies over the keyboard picture.
  if (overlayPainter_) overlayPainter_(canvas);
}

bool KeyboardView::OnCommand(CommandId id) {
  if (!HandlesCommand(id)) return false;
  // Undo and Redo run outside RunAsStep, so neither becomes a step of its own.
  if (id == command::Undo) {
    Undo();
    return true;
  }
  if (id == command::Redo) {
    Redo();
    return true;
  }
  RunAsStep([this, id] {
    if (const std::int32_t code = ModelCodeOfSelectCommand(id); code != 0) {
      // With no confirmation callback the model changes at once; a callback returning false leaves
      // everything as it was, and RunAsStep then records nothing.
      if (!confirmModelChange_ || confirmModelChange_()) SelectModel(code);
      return;
    }
    // Only the first entry with a handler for the id runs.
    for (const auto& [handled, handler] : commandHandlers_) {
      if (handled == id && handler) {
        handler();
        break;
      }
    }
  });
  return true;
}

std::optional<CommandState> KeyboardView::OnUpdateCommand(CommandId id) const {
  if (!HandlesCommand(id)) return std::nullopt;
  UpdateInputs inputs;
  inputs.selectedKeyInAsciiMode = state_.SelectedKeyInAsciiMode();
  const int keyNumber = state_.selectedKeyNumber;
  // A key number outside 1..kKeyNumberCount counts as an empty key.
  inputs.selectedKeyEmpty = keyNumber < 1 || keyNumber > kKeyNumberCount ||
                            document_.keyTexts[static_cast<std::size_t>(keyNumber - 1)].empty();
  inputs.modelCode = document_.ModelCode();
  inputs.magneticReader = document_.MagneticReader();
  inputs.portType = state_.portType;
  inputs.canUndo = CanUndo();
  inputs.canRedo = CanRedo();
  inputs.clipboardHasText = clipboard_ != nullptr && clipboard_->HasText();
  return EvaluateUpdateRule(id, inputs);
}

}  // namespace zarvo
