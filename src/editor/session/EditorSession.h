#pragma once
// The editor as one object: the document, its keyboard view with every feature plugged in, the command route and
// the application's commands, the keyboard output test and, where the front end has a keyboard link, Read From KB
// and Write Into KB. A front end gives it its services once, at construction, and then sends it input and commands;
// what the editor does with them is decided here, so the desktop and the page cannot drift apart.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CZarvoDoc.h"
#include "LegendSheet.h"
#include "commands/CommandRouting.h"
#include "commands/DocumentCommands.h"
#include "input/KeyEvent.h"
#include "outputtest/KeyCodeTestWindow.h"
#include "transfer/KeyboardTransferFlow.h"
#include "transfer/TransferRunner.h"
#include "view/KeyboardView.h"

namespace zarvo {

class Canvas;
class Clipboard;
class EditorDialogs;
class LockKeys;
class ProfileSettings;
class UserInterfaceServices;

// The front end's keyboard link: its system's backends, where a transfer runs, and its own part of the progress
// display (the desktop's progress bar, the page's).
struct EditorTransferServices {
  KeyboardLinkPlatform& platform;
  TransferRunner& runner;
  ProgressObserver progressDisplay{};
  // Told true when a Read or Write command begins and false when it ends, questions included: the page refuses
  // the user's input in between.
  std::function<void(bool running)> commandRunning{};
};

// Everything a front end gives the editor.
struct EditorServices {
  UserInterfaceServices& ui;
  EditorDialogs& dialogs;
  LockKeys& lockKeys;
  Clipboard& clipboard;
  ProfileSettings& profile;  // the document's stored model
  // Where default text templates are looked for.
  std::string startDirectory{};
  // Where the keyboard view's repaint requests and status lines go: the front end's window and status bar.
  std::function<void(KeyboardView::RepaintArea)> repaint{};
  std::function<void(const std::string&)> status{};
  // The front end's own commands (its bars, Exit): the frame's stage of the route.
  CommandTarget* frame = nullptr;
  // Told after the editor has followed a change of the document (caption, menus).
  std::function<void(DocumentChange)> documentChanged{};
  // Told whenever the output test started, wrote a key down or ended, so its window can show it.
  std::function<void(const KeyCodeTestWindow&)> outputTestChanged{};
  // Without one the editor asks for no port and Read and Write show disabled.
  std::optional<EditorTransferServices> transfer{};
  // Template > Print Legends: the front end's preview and print dialog for the template's keys. Without one the
  // command shows disabled.
  std::function<void(const legends::LegendTemplate&)> printLegends{};
};

class EditorSession {
 public:
  explicit EditorSession(EditorServices services);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // Start-up: a new template, or the template file of the command line. False when that file cannot be opened.
  bool StartUp(const std::string& commandLineFile);

  // The commands of the menus, the toolbar and the shortcuts: a command that has become disabled since its item was
  // last updated does not run.
  void RunCommand(CommandId id);
  CommandState QueryCommand(CommandId id) const { return router_.Query(id); }
  CommandRouter& Router() { return router_; }
  const CommandRouter& Router() const { return router_; }

  // A key event for the keyboard view: true when it took it (typed it, or the output test did).
  bool OnKeyEvent(const KeyEvent& event) { return view_.OnKeyEvent(event); }
  // A left click into the keyboard view: it becomes the active view again, and the click selects.
  void OnClick(int x, int y);
  void Paint(Canvas& canvas, int width, int height) const { view_.Paint(canvas, width, height); }
  // "<title> - Orvane  Programmable Keyboard", in the document's bytes.
  std::string Caption() const;

  // ---- The keyboard output test over the view.
  const KeyCodeTestWindow& OutputTest() const { return outputTest_; }
  KeyCodeTestWindow& OutputTest() { return outputTest_; }
  // A left click in the test window's client area: the "Quit" box ends the test and hands the keys and the route
  // back to the keyboard view; any other click makes the window the active view.
  void OutputTestClick(int x, int y);
  // A click on the test window elsewhere (its title bar): it becomes the active view.
  void ActivateOutputTest();
  // The keyboard view as the route's first stage again (a click into it).
  void ActivateKeyboardView();
  // The test window's stage of the route: it has no commands, so the keyboard view's show disabled meanwhile.
  const CommandTarget& OutputTestStage() const { return outputTestStage_; }

  // What Print Legends hands the front end: the template's names and contents on the current model's keys, titled
  // with the document's name.
  legends::LegendTemplate LegendSource() const;

  CZarvoDoc& Document() { return document_; }
  const CZarvoDoc& Document() const { return document_; }
  KeyboardView& View() { return view_; }
  const KeyboardView& View() const { return view_; }
  // Null without the front end's keyboard link.
  KeyboardTransferFlow* Transfer() { return transfer_.get(); }
  const KeyboardTransferFlow* Transfer() const { return transfer_.get(); }

 private:
  // New, Load, About and Key Word List: the application's stage of the route.
  class ApplicationCommands final : public CommandTarget {
   public:
    ApplicationCommands(CZarvoDoc& document, EditorServices& services)
        : document_(document), dialogs_(services.dialogs), services_(services) {}
    bool OnCommand(CommandId id) override;
    std::optional<CommandState> OnUpdateCommand(CommandId id) const override;

   private:
    CZarvoDoc& document_;
    EditorDialogs& dialogs_;
    EditorServices& services_;
  };
  class NoCommands final : public CommandTarget {
   public:
    bool OnCommand(CommandId) override { return false; }
    std::optional<CommandState> OnUpdateCommand(CommandId) const override { return std::nullopt; }
  };

  void OnDocumentChange(DocumentChange change);
  void InstallOutputTest();
  void InstallTransfer();
  void RunTransferCommand(void (KeyboardTransferFlow::*command)());
  void OutputTestChanged() const;

  EditorServices services_;
  CZarvoDoc document_;
  KeyboardView view_;
  DocumentCommands documentCommands_;
  ApplicationCommands applicationCommands_;
  KeyCodeTestWindow outputTest_;
  NoCommands outputTestStage_;
  std::unique_ptr<KeyboardTransferFlow> transfer_;
  CommandRouter router_;
};

}  // namespace zarvo
