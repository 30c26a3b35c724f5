#pragma once
// The editor's keyboard view without its window: the selected model's keys with the selected key's information
// around them, key selection with the mouse and the arrow keys, the typing keys, and the commands that work on the
// selected key. A front end shows it (paints it on its canvas when asked, sends it clicks and key events); this
// class decides what they do.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandRouting.h"
#include "input/KeyEvent.h"
#include "input/KeyMessage.h"
#include "view/EditHistory.h"
#include "view/ViewState.h"

namespace zarvo {

class Canvas;
class Clipboard;
class CZarvoDoc;
class LockKeys;
class UserInterfaceServices;

class KeyboardView : public CommandTarget {
 public:
  // Smallest client area that shows the whole picture.
  static constexpr int kMinimumWidth = 760;
  static constexpr int kMinimumHeight = 370;

  // Asked before a model selection clears the template; true goes ahead. Without one the selection goes ahead.
  using ModelChangeConfirmation = std::function<bool()>;

  // The parts of the view a repaint request covers.
  enum class RepaintArea { All, ContentLine, KeyInformation };

  // What the view works with from the start: given once, at construction.
  struct Parts {
    CZarvoDoc& document;
    UserInterfaceServices& services;
    // Where typing reads Caps Lock and the keypad reads Num Lock; without one every lock reads as off.
    const LockKeys* lockKeys = nullptr;
    // The clipboard of Cut, Copy and Paste; Paste shows disabled without one.
    Clipboard* clipboard = nullptr;
    // Where repaint requests reach the screen: the front end's window.
    std::function<void(RepaintArea)> repaintTarget{};
    // A line for the status bar: why a command did nothing, where a message box would be too much.
    std::function<void(const std::string&)> statusTarget{};
    // Asked before a model selection clears the template.
    ModelChangeConfirmation confirmModelChange{};
  };

  explicit KeyboardView(Parts parts);

  // Each new or opened template: first key selected, carets home, all keys in ASCII mode.
  void OnInitialUpdate();
  // The view's part of a model selection (the document has been reset already): first key selected, carets home.
  void ResetView();
  // Confirmed model selection: the document changes model, the view resets and repaints.
  void SelectModel(std::int32_t modelCode);

  // Handler of one of the view's commands that a later feature supplies (key edit, keyboard transfer, settings,
  // output test). Until it has one, the command is not claimed by the view and shows disabled.
  void SetCommandHandler(CommandId id, std::function<void()> handler);
  // True for the commands this view routes: the key edit, configuration, testing and model selection commands.
  static bool IsViewCommand(CommandId id);
  // True for the view commands that can run now: the model selections and those with a handler.
  bool HandlesCommand(CommandId id) const;

  // Run at the end of every initial update; the keyboard link asks for the port at the first one.
  void SetInitialUpdateHandler(std::function<void()> handler) { initialUpdateHandler_ = std::move(handler); }
  // Drawn over the view's picture on every paint: the progress display of a keyboard transfer.
  void SetOverlayPainter(std::function<void(Canvas&)> painter) { overlayPainter_ = std::move(painter); }

  // The link chosen, shown as "Port Name: <name>".
  void SetPort(PortType portType, const std::string& portName);

  // Left button press at a point of the view.
  void OnLButtonDown(int x, int y);
  // Arrow-key selection; direction as zarvo::Direction (0 Left, 1 Right, 2 Up, 3 Down).
  void Navigate(int direction);

  // Key press and release as PC key messages.
  void OnKeyDown(int virtualKey, int repeatCount, std::uint16_t keyData);
  void OnKeyUp(int virtualKey, int repeatCount, std::uint16_t keyData);
  // A key event of the front end: true when the view took it (typed it, or the interceptor did); false leaves it
  // to the front end, as for system keys (F10, keys with Alt), which belong to the menus.
  bool OnKeyEvent(const KeyEvent& event);

  // What a key press and a key release do to the selected key's content. Typing supplies them, as the later
  // features supply their command handlers; without them the keys reach the interceptor and type nothing.
  using KeyDownHandler = std::function<void(int virtualKey, std::uint16_t keyData, bool capsLock)>;
  using KeyUpHandler = std::function<void(std::uint16_t keyData)>;
  void SetTypingHandlers(KeyDownHandler keyDown, KeyUpHandler keyUp);
  // Offered every key message, with the lock keys as they stood at that key, before the view's typing; returning
  // true takes the key (the output test does).
  using KeyInterceptor = std::function<bool(const KeyMessage&, const LockKeyState&)>;
  void SetKeyInterceptor(KeyInterceptor interceptor) { keyInterceptor_ = std::move(interceptor); }

  // Repaint requests: the whole view, the content line alone, the key information area alone.
  void RepaintAll();
  void RepaintContentLine();
  void RepaintKeyInformation();
  // Told of every repaint request, so callers and tests can follow what the view asks to redraw.
  void SetRepaintObserver(std::function<void(RepaintArea)> observer) { repaintObserver_ = std::move(observer); }

  // The whole picture on a canvas of the given size, the overlay on top.
  void Paint(Canvas& canvas, int width, int height) const;

  // ---- Undo and redo. Every change of the template runs as a step: the view's commands, typing (one step per
  // run of typing into one key) and, through RunAsStep, the document's commands.
  // Runs `change` as one step of the history when it edits the template; any step it follows ends typing's run.
  void RunAsStep(const std::function<void()>& change);
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  const EditHistory& History() const { return history_; }

  Clipboard* GetClipboard() const { return clipboard_; }
  void ShowStatusMessage(const std::string& text) const {
    if (statusTarget_) statusTarget_(text);
  }

  const ViewState& State() const { return state_; }
  ViewState& State() { return state_; }
  CZarvoDoc& Document() const { return document_; }
  UserInterfaceServices& Services() const { return services_; }
  // The lock keys as they are now; all off without a reader.
  LockKeyState PresentLocks() const;

  // Command target: the key edit, configuration, testing and model selection commands.
  bool OnCommand(CommandId id) override;
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override;

 private:
  void Repaint(RepaintArea area);
  void KeyDown(int virtualKey, std::uint16_t keyData, bool capsLock);
  // Catches the history up with saves and replaced templates since it last looked.
  void SyncHistory();
  void RestoreEdit(const EditState& edit);
  // A selection that moved to another key ends the running typing step.
  void AfterSelection(int keyNumberBefore);

  CZarvoDoc& document_;
  UserInterfaceServices& services_;
  ViewState state_;
  ModelChangeConfirmation confirmModelChange_;
  std::function<void(RepaintArea)> repaintTarget_;
  std::function<void(RepaintArea)> repaintObserver_;
  std::vector<std::pair<CommandId, std::function<void()>>> commandHandlers_;
  std::function<void()> initialUpdateHandler_;
  std::function<void(Canvas&)> overlayPainter_;
  const LockKeys* lockKeys_ = nullptr;
  KeyInterceptor keyInterceptor_;
  KeyDownHandler keyDownHandler_;
  KeyUpHandler keyUpHandler_;
  EditHistory history_;
  std::uint64_t seenSaves_ = 0;
  std::uint64_t seenReplaces_ = 0;
  Clipboard* clipboard_ = nullptr;
  std::function<void(const std::string&)> statusTarget_;
};

}  // namespace zarvo
