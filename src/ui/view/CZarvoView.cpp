#include "view/CZarvoView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "UserInterfaceServices.h"
#include "commands/UpdateRules.h"
#include "input/LockKeys.h"
#include "view/KeySelection.h"
#include "view/QtCanvas.h"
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

QRect ToQRect(view::Box box) { return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top); }

}  // namespace

CZarvoView::CZarvoView(CZarvoDoc& document, UserInterfaceServices& services, QWidget* parent)
    : QWidget(parent), document_(document), services_(services), keyTranslation_(CreateSystemKeyTranslation()) {
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setFocusPolicy(Qt::StrongFocus);
  // Every paint covers the whole client area, so the toolkit need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CZarvoView::~CZarvoView() = default;

void CZarvoView::OnInitialUpdate() {
  ResetForInitialUpdate(state_, document_.KeyNumberAt(0));
  RepaintAll();
  if (initialUpdateHandler_) initialUpdateHandler_();
}

void CZarvoView::ResetView() { ResetForModelSelection(state_, document_.KeyNumberAt(0)); }

void CZarvoView::SelectModel(std::int32_t modelCode) {
  document_.ChangeModel(modelCode);
  ResetView();
  RepaintAll();
}

void CZarvoView::SetModelChangeConfirmation(ModelChangeConfirmation confirmation) {
  confirmModelChange_ = std::move(confirmation);
}

void CZarvoView::SetCommandHandler(CommandId id, std::function<void()> handler) {
  for (auto& entry : commandHandlers_) {
    if (entry.first == id) {
      entry.second = std::move(handler);
      return;
    }
  }
  commandHandlers_.emplace_back(id, std::move(handler));
}

bool CZarvoView::IsViewCommand(CommandId id) {
  return std::find(kViewCommands.begin(), kViewCommands.end(), id) != kViewCommands.end();
}

bool CZarvoView::HandlesCommand(CommandId id) const {
  if (ModelCodeOfSelectCommand(id) != 0) return true;
  // A menu item that does nothing when chosen would mislead the user, so a command whose feature has not plugged
  // in its handler is left unclaimed and shows disabled.
  return IsViewCommand(id) && std::any_of(commandHandlers_.begin(), commandHandlers_.end(),
                                          [id](const auto& entry) { return entry.first == id && entry.second; });
}

void CZarvoView::SetPort(int portType, const std::string& portName) {
  state_.portType = portType;
  state_.portName = portName;
  RepaintAll();
}

void CZarvoView::OnLButtonDown(int x, int y) {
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

void CZarvoView::Navigate(int direction) {
  NavigateView(state_, document_, direction);
  RepaintAll();
}

void CZarvoView::OnKeyDown(int virtualKey, int /*repeatCount*/, std::uint16_t keyData) {
  KeyDown(virtualKey, keyData, lockKeys_ != nullptr && lockKeys_->State().capsLock);
}

void CZarvoView::KeyDown(int virtualKey, std::uint16_t keyData, bool capsLock) {
  if (keyDownHandler_) keyDownHandler_(virtualKey, keyData, capsLock);
  RepaintAll();
}

void CZarvoView::OnKeyUp(int /*virtualKey*/, int /*repeatCount*/, std::uint16_t keyData) {
  if (keyUpHandler_) keyUpHandler_(keyData);
}

void CZarvoView::SetTypingHandlers(KeyDownHandler keyDown, KeyUpHandler keyUp) {
  keyDownHandler_ = std::move(keyDown);
  keyUpHandler_ = std::move(keyUp);
}

std::optional<KeyMessage> CZarvoView::Translate(QKeyEvent* event, LockKeyState& locks) const {
  const KeyEventFacts facts = FactsOf(*event);
  locks = keyTranslation_->LocksAt(facts, lockKeys_ != nullptr ? lockKeys_->State() : LockKeyState{});
  std::optional<KeyMessage> message = keyTranslation_->Translate(facts, locks);
  // System keys (F10, keys with Alt) belong to the menus, not to typing.
  if (message && message->systemKey) return std::nullopt;
  return message;
}

void CZarvoView::keyPressEvent(QKeyEvent* event) {
  LockKeyState locks;
  const std::optional<KeyMessage> message = Translate(event, locks);
  if (!message) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (!keyInterceptor_ || !keyInterceptor_(*message, locks)) KeyDown(message->virtualKey, message->keyData, locks.capsLock);
  event->accept();
}

void CZarvoView::keyReleaseEvent(QKeyEvent* event) {
  LockKeyState locks;
  const std::optional<KeyMessage> message = Translate(event, locks);
  if (!message) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  if (!keyInterceptor_ || !keyInterceptor_(*message, locks)) OnKeyUp(message->virtualKey, 1, message->keyData);
  event->accept();
}

bool CZarvoView::focusNextPrevChild(bool /*next*/) { return false; }

void CZarvoView::RepaintAll() { Repaint(RepaintArea::All); }
void CZarvoView::RepaintContentLine() { Repaint(RepaintArea::ContentLine); }
void CZarvoView::RepaintKeyInformation() { Repaint(RepaintArea::KeyInformation); }

void CZarvoView::SetRepaintObserver(std::function<void(RepaintArea)> observer) {
  repaintObserver_ = std::move(observer);
}

void CZarvoView::Repaint(RepaintArea area) {
  if (repaintObserver_) repaintObserver_(area);
  switch (area) {
    case RepaintArea::All:
      update();
      break;
    case RepaintArea::ContentLine:
      update(ToQRect(view::kContentLine));
      break;
    case RepaintArea::KeyInformation:
      update(ToQRect(view::kKeyInformationArea));
      break;
  }
}

bool CZarvoView::OnCommand(CommandId id) {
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

std::optional<CommandState> CZarvoView::OnUpdateCommand(CommandId id) const {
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

void CZarvoView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QtCanvas canvas(painter, font_);
  view::PaintView(canvas, state_, document_, width(), height());
  if (overlayPainter_) overlayPainter_(canvas);
}

void CZarvoView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint point = event->position().toPoint();
    OnLButtonDown(point.x(), point.y());
  }
  QWidget::mousePressEvent(event);
}

}  // namespace zarvo
