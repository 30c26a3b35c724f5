#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "commands/CommandRouting.h"
#include "dialogs/FrameTexts.h"
#include "session/EditorSession.h"

class QAction;
class QLabel;
class QMenu;
class QStyle;
class QToolBar;

namespace zarvo {

class CKeyCodeOutView;
class CZarvoView;
class Clipboard;
class DesktopTransfer;
class EditorDialogs;
class LockKeys;
struct KeyboardLinkPlatform;
class ProfileSettings;
class UserInterfaceServices;

// The platform services the editor runs on: real ones in the program, doubles in tests.
struct EditorPlatform {
  ProfileSettings& profile;
  UserInterfaceServices& services;
  EditorDialogs& dialogs;
  LockKeys& lockKeys;
  // The keyboard link's services; without them the editor asks for no port and Read and Write show disabled.
  KeyboardLinkPlatform* keyboardLink = nullptr;
};

// The editor's only top-level window: menu bar, toolbar, status bar and shortcuts around the keyboard view. It makes
// the editor session with the window's services (repaints, the status line, its bars, the progress bar, the output
// test's window) and applies the update rules whenever a menu opens and whenever the program has finished handling
// input (its idle time).
class CMainFrame : public QMainWindow, public CommandTarget {
  Q_OBJECT

 public:
  // The application title that follows the document title in the caption (two blanks before "Programmable").
  static constexpr std::string_view kApplicationTitle = texts::kApplicationTitle;
  static constexpr std::string_view kIdlePrompt = texts::kIdlePrompt;

  // `startDirectory`: where the default text templates are looked for.
  CMainFrame(const EditorPlatform& platform, std::string startDirectory, QWidget* parent = nullptr);
  ~CMainFrame() override;

  EditorSession& Session() const { return *session_; }
  CZarvoDoc& Document() const { return session_->Document(); }
  // The session's keyboard view, and the widget that shows it.
  KeyboardView& View() const { return session_->View(); }
  CZarvoView& ViewWidget() const { return *view_; }
  CKeyCodeOutView& OutputTest() const { return *outputTest_; }
  CommandRouter& Router() const { return session_->Router(); }
  // Null without the keyboard link: the worker-thread runner and the progress bar.
  DesktopTransfer* Transfer() const { return transfer_.get(); }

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

  void UpdateCaption();

  // Applies the update rules to the items of one menu (done when it opens).
  void UpdateMenu(QMenu* menu);
  // Applies the update rules to the toolbar and reads the lock keys into the indicators.
  void UpdateIdleState();
  // Asks for UpdateIdleState once the events now queued have been handled.
  void RequestIdleUpdate();

  QString MessagePaneText() const;
  QString IndicatorText(int index) const;  // 0 CAP, 1 NUM, 2 SCRL; empty while that lock is off

  // Frame stage of the route: the View menu's bar toggles and Exit.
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
  void InstallOutputTest();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateShortcuts();
  void ApplyState(QAction* action, CommandId id);
  void SetMessage(const QString& text);

  LockKeys& lockKeys_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<DesktopTransfer> transfer_;
  std::unique_ptr<EditorSession> session_;
  CZarvoView* view_ = nullptr;
  CKeyCodeOutView* outputTest_ = nullptr;
  std::map<CommandId, QAction*> actions_;
  std::map<CommandId, QAction*> shortcutActions_;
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
