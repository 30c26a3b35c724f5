#include "view/KeyboardView.h"

#include <algorithm>
#include <array>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "UserInterfaceServices.h"
#include "commands/UpdateRules.h"
#include "input/LockKeys.h"
#include "input/PcKeys.h"
#include "view/KeySelection.h"
#include "view/ViewPainter.h"

namespace zarvo {
namespace {

constexpr std::array<CommandId, 21> kViewCommands = {
    command::ClearKey,          command::SetAsciiMode,        command::SetScanCodeMode,
    command::InsertCapsCode,    command::InsertDelayTime,     command::EnterLevelSeparator,
    command::EnterShiftLevel,   command::EnterAsciiCode,      command::SwitchAsciiDisplay,
    command::SelectScanCode,    command::ReadFromKeyboard,    command::WriteIntoKeyboard,
    command::KeyboardProperties, command::ReaderProperties,   command::KeyboardOutput,
    command::SelectTQ210,       command::SelectTQ230,         command::SelectTQ480,
    command::SelectMV130,       command::SelectMV150,         command::SelectMV110};

}  // namespace

KeyboardView::KeyboardView(CZarvoDoc& document, UserInterfaceServices& services)
    : document_(document), services_(services) {}

void KeyboardView::OnInitialUpdate() {
  ResetForInitialUpdate(state_, document_.KeyNumberAt(0));
  RepaintAll();
  if (initialUpdateHandler_) initialUpdateHandler_();
}

void KeyboardView::ResetView() { ResetForModelSelection(state_, document_.KeyNumberAt(0)); }

void KeyboardView::SelectModel(std::int32_t modelCode) {
  document_.ChangeModel(modelCode);
  ResetView();
  RepaintAll();
}

void KeyboardView::SetModelChangeConfirmation(ModelChangeConfirmation confirmation) {
  confirmModelChange_ = std::move(confirmation);
}

void KeyboardView::SetCommandHandler(CommandId id, std::function<void()> handler) {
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
  if (ModelCodeOfSelectCommand(id) != 0) return true;
  // A menu item that does nothing when chosen would mislead the user, so a command whose feature has not plugged
  // in its handler is left unclaimed and shows disabled.
  return IsViewCommand(id) && std::any_of(commandHandlers_.begin(), commandHandlers_.end(),
                                          [id](const auto& entry) { return entry.first == id && entry.second; });
}

void KeyboardView::SetPort(int portType, const std::string& portName) {
  state_.portType = portType;
  state_.portName = portName;
  RepaintAll();
}

void KeyboardView::OnLButtonDown(int x, int y) {
  switch (ClickView(state_, document_, x, y)) {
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
  NavigateView(state_, document_, direction);
  RepaintAll();
}

LockKeyState KeyboardView::PresentLocks() const { return lockKeys_ != nullptr ? lockKeys_->State() : LockKeyState{}; }

void KeyboardView::OnKeyDown(int virtualKey, int /*repeatCount*/, std::uint16_t keyData) {
  KeyDown(virtualKey, keyData, PresentLocks().capsLock);
}

void KeyboardView::KeyDown(int virtualKey, std::uint16_t keyData, bool capsLock) {
  if (keyDownHandler_) keyDownHandler_(virtualKey, keyData, capsLock);
  RepaintAll();
}

void KeyboardView::OnKeyUp(int /*virtualKey*/, int /*repeatCount*/, std::uint16_t keyData) {
  if (keyUpHandler_) keyUpHandler_(keyData);
}

bool KeyboardView::OnKeyEvent(const KeyEvent& event) {
  const LockKeyState locks = LocksOf(event, PresentLocks());
  const std::optional<KeyMessage> message = TranslateKeyEvent(event, locks);
  // System keys (F10, keys with Alt) belong to the menus, not to typing.
  if (!message || message->systemKey) return false;
  if (keyInterceptor_ && keyInterceptor_(*message, locks)) return true;
  if (message->IsRelease()) {
    OnKeyUp(message->virtualKey, 1, message->keyData);
  } else {
    KeyDown(message->virtualKey, message->keyData, locks.capsLock);
  }
  return true;
}

void KeyboardView::SetTypingHandlers(KeyDownHandler keyDown, KeyUpHandler keyUp) {
  keyDownHandler_ = std::move(keyDown);
  keyUpHandler_ = std::move(keyUp);
}

void KeyboardView::RepaintAll() { Repaint(RepaintArea::All); }
void KeyboardView::RepaintContentLine() { Repaint(RepaintArea::ContentLine); }
void KeyboardView::RepaintKeyInformation() { Repaint(RepaintArea::KeyInformation); }

void KeyboardView::Repaint(RepaintArea area) {
  if (repaintObserver_) repaintObserver_(area);
  if (repaintTarget_) repaintTarget_(area);
}

void KeyboardView::Paint(Canvas& canvas, int width, int height) const {
  view::PaintView(canvas, state_, document_, width, height);
  if (overlayPainter_) overlayPainter_(canvas);
}

bool KeyboardView::OnCommand(CommandId id) {
  if (!HandlesCommand(id)) return false;
  if (const std::int32_t code = ModelCodeOfSelectCommand(id); code != 0) {
    if (!confirmModelChange_ || confirmModelChange_()) SelectModel(code);
    return true;
  }
  for (const auto& [handled, handler] : commandHandlers_) {
    if (handled == id && handler) {
      handler();
      break;
    }
  }
  return true;
}

std::optional<CommandState> KeyboardView::OnUpdateCommand(CommandId id) const {
  if (!HandlesCommand(id)) return std::nullopt;
  UpdateInputs inputs;
  inputs.selectedKeyInAsciiMode = state_.SelectedKeyInAsciiMode();
  const int keyNumber = state_.selectedKeyNumber;
  inputs.selectedKeyEmpty = keyNumber < 1 || keyNumber > kKeyNumberCount ||
                            document_.keyTexts[static_cast<std::size_t>(keyNumber - 1)].empty();
  inputs.modelCode = document_.ModelCode();
  inputs.magneticReader = document_.MagneticReader();
  inputs.portType = state_.portType;
  return EvaluateUpdateRule(id, inputs);
}

}  // namespace zarvo
