#pragma once
// The editor's keyboard view as a Qt widget: it paints the core's keyboard view (view/KeyboardView.h) and hands it
// the mouse clicks and key events, turned into the core's terms by the platform's key translation.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "commands/CommandRouting.h"
#include "input/KeyTranslation.h"
#include "view/KeyboardView.h"
#include "view/ViewFont.h"
#include "view/ViewState.h"

namespace zarvo {

class Canvas;
class CZarvoDoc;
class LockKeys;
class UserInterfaceServices;

class CZarvoView : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  static constexpr int kMinimumWidth = KeyboardView::kMinimumWidth;
  static constexpr int kMinimumHeight = KeyboardView::kMinimumHeight;
  using ModelChangeConfirmation = KeyboardView::ModelChangeConfirmation;
  using RepaintArea = KeyboardView::RepaintArea;
  using KeyDownHandler = KeyboardView::KeyDownHandler;
  using KeyUpHandler = KeyboardView::KeyUpHandler;
  using KeyInterceptor = KeyboardView::KeyInterceptor;

  CZarvoView(CZarvoDoc& document, UserInterfaceServices& services, QWidget* parent = nullptr);
  ~CZarvoView() override;

  // The view's behaviour; the calls below hand on to it.
  KeyboardView& Core() { return core_; }
  const KeyboardView& Core() const { return core_; }

  void OnInitialUpdate() { core_.OnInitialUpdate(); }
  void ResetView() { core_.ResetView(); }
  void SelectModel(std::int32_t modelCode) { core_.SelectModel(modelCode); }
  void SetModelChangeConfirmation(ModelChangeConfirmation confirmation) {
    core_.SetModelChangeConfirmation(std::move(confirmation));
  }
  void SetCommandHandler(CommandId id, std::function<void()> handler) { core_.SetCommandHandler(id, std::move(handler)); }
  static bool IsViewCommand(CommandId id) { return KeyboardView::IsViewCommand(id); }
  bool HandlesCommand(CommandId id) const { return core_.HandlesCommand(id); }
  void SetInitialUpdateHandler(std::function<void()> handler) { core_.SetInitialUpdateHandler(std::move(handler)); }
  void SetOverlayPainter(std::function<void(Canvas&)> painter) { core_.SetOverlayPainter(std::move(painter)); }
  void SetPort(PortType portType, const std::string& portName) { core_.SetPort(portType, portName); }
  // Public so tests can click and type exactly.
  void OnLButtonDown(int x, int y) { core_.OnLButtonDown(x, y); }
  void Navigate(int direction) { core_.Navigate(direction); }
  void OnKeyDown(int virtualKey, int repeatCount, std::uint16_t keyData) {
    core_.OnKeyDown(virtualKey, repeatCount, keyData);
  }
  void OnKeyUp(int virtualKey, int repeatCount, std::uint16_t keyData) { core_.OnKeyUp(virtualKey, repeatCount, keyData); }
  void SetTypingHandlers(KeyDownHandler keyDown, KeyUpHandler keyUp) {
    core_.SetTypingHandlers(std::move(keyDown), std::move(keyUp));
  }
  void SetLockKeys(LockKeys* lockKeys) { core_.SetLockKeys(lockKeys); }
  // Replaces the key translation of the running platform.
  void SetKeyTranslation(std::unique_ptr<KeyTranslation> translation) { keyTranslation_ = std::move(translation); }
  void SetKeyInterceptor(KeyInterceptor interceptor) { core_.SetKeyInterceptor(std::move(interceptor)); }
  void RepaintAll() { core_.RepaintAll(); }
  void RepaintContentLine() { core_.RepaintContentLine(); }
  void RepaintKeyInformation() { core_.RepaintKeyInformation(); }
  void SetRepaintObserver(std::function<void(RepaintArea)> observer) { core_.SetRepaintObserver(std::move(observer)); }

  const ViewFont& Font() const { return font_; }
  const ViewState& State() const { return core_.State(); }
  ViewState& State() { return core_.State(); }
  CZarvoDoc& Document() const { return core_.Document(); }

  bool OnCommand(CommandId id) override { return core_.OnCommand(id); }
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override { return core_.OnUpdateCommand(id); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab is a key of the keyboard being programmed, not a move to the next control.
  bool focusNextPrevChild(bool next) override;

 private:
  // True when the core took the event.
  bool HandOn(QKeyEvent* event);

  KeyboardView core_;
  ViewFont font_;
  std::unique_ptr<KeyTranslation> keyTranslation_;
};

}  // namespace zarvo
