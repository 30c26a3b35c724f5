#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "commands/CommandRouting.h"
#include "commands/DocumentCommands.h"
#include "dialogs/FrameTexts.h"

class QAction;
class QLabel;
class QMenu;
class QStyle;
class QToolBar;

namespace zarvo {

class CKeyCodeOutView;
class CZarvoDoc;
class CZarvoView;
class Clipboard;
class EditorDialogs;
class LockKeys;
class UserInterfaceServices;
enum class DocumentChange;

// The editor's only top-level window: menu bar, toolbar, status bar and shortcuts around the keyboard view. It
// owns the command route (active view, document, frame, application) and applies the update rules whenever a menu
// opens and whenever the program has finished handling input (its idle time).
class CMainFrame : public QMainWindow, public CommandTarget {
  Q_OBJECT

 public:
  // The application title that follows the document title in the caption (two blanks before "Programmable").
  static constexpr std::string_view kApplicationTitle = texts::kApplicationTitle;
  static constexpr std::string_view kIdlePrompt = texts::kIdlePrompt;

  CMainFrame(CZarvoDoc& document, UserInterfaceServices& services, EditorDialogs& dialogs, LockKeys& lockKeys,
             CommandTarget* application, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CZarvoView& View() const { return *view_; }
  CKeyCodeOutView& OutputTest() const { return *outputTest_; }
  CommandRouter& Router() { return router_; }

  // The action behind a command's menu item or toolbar button; null when the command has neither.
  QAction* Action(CommandId id) const;
  // The action that takes a command's shortcut keys; it stays enabled whatever the command's state, so the keys
  // never reach the keyboard view.
  QAction* ShortcutAction(CommandId id) const;
  QMenu* Menu(int index) const;
  QToolBar* ToolBar() const { return toolbar_; }

  // The route's first stage; the keyboard view normally, another view while that one is active, or none.
  void SetActiveView(CommandTarget* view);

  // Runs a command along the route, as a menu item, button or shortcut does.
  void RunCommand(CommandId id);

  // What the document's changes mean for the frame and the view.
  void OnDocumentChange(DocumentChange change);
  void UpdateCaption();

  // Applies the update rules to the items of one menu (done when it opens).
  void UpdateMenu(QMenu* menu);
  // Applies the update rules to the toolbar and reads the lock keys into the indicators.
  void UpdateIdleState();
  // Asks for UpdateIdleState once the events now queued have been handled.
  void RequestIdleUpdate();

  QString MessagePaneText() const;
  QString IndicatorText(int index) const;  // 0 CAP, 1 NUM, 2 SCRL; empty while that lock is off

  // Gives a frame command its handler (the key word table of the Help menu); until then it shows disabled.
  void SetCommandHandler(CommandId id, std::function<void()> handler);

  // Frame stage of the route: the View menu's bar toggles and the handlers given above.
  bool OnCommand(CommandId id) override;
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The bars have no menu of their own for showing and hiding them; the View menu does that.
  QMenu* createPopupMenu() override { return nullptr; }

 private:
  QAction* MakeAction(CommandId id);
  void InstallOutputTest(LockKeys& lockKeys);
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateShortcuts();
  void ApplyState(QAction* action, CommandId id);
  void SetMessage(const QString& text);

  CZarvoDoc& document_;
  LockKeys& lockKeys_;
  std::unique_ptr<Clipboard> clipboard_;
  DocumentCommands documentCommands_;
  CommandRouter router_;
  CZarvoView* view_ = nullptr;
  CKeyCodeOutView* outputTest_ = nullptr;
  std::map<CommandId, QAction*> actions_;
  std::map<CommandId, QAction*> shortcutActions_;
  std::map<CommandId, std::function<void()>> handlers_;
  std::vector<QMenu*> menus_;
  std::unique_ptr<QStyle> menuStyle_;
  QToolBar* toolbar_ = nullptr;
  QLabel* messagePane_ = nullptr;
  QLabel* indicators_[3] = {nullptr, nullptr, nullptr};
  QWidget* noTooltipButton_ = nullptr;
  int openMenus_ = 0;
  bool idleUpdatePending_ = false;
};

}  // namespace zarvo
