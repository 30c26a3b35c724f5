#pragma once
// The page's editor: the core's editor session on the page's dialogs, storage, clipboard, canvas and keyboard link,
// and the frame's own commands (the two bars, which the page keeps). The page sends it clicks, key events and
// commands and asks it for the bars' states; it tells the page what to repaint and what the status line says.
#include <string>

#include "BrowserClipboard.h"
#include "BrowserProfileSettings.h"
#include "PageEditorDialogs.h"
#include "PageLockKeys.h"
#include "PageTransfer.h"
#include "PageUserInterfaceServices.h"
#include "commands/CommandRouting.h"
#include "input/KeyEvent.h"
#include "session/EditorSession.h"

namespace zarvo {

// Where the default text templates are in the module's file system; the page's own files go to kPageFileFolder.
inline constexpr const char* kTemplateFolder = "/templates";
inline constexpr const char* kPageFileFolder = "/files";

class WebEditor final : public CommandTarget {
 public:
  WebEditor();
  WebEditor(const WebEditor&) = delete;
  WebEditor& operator=(const WebEditor&) = delete;

  // A new template of the stored model (TQ480 on a first visit).
  void Start();

  // The commands of the menus, the toolbar and the shortcuts; a disabled one does not run.
  void RunCommand(CommandId id);
  CommandState QueryCommand(CommandId id) const { return session_.QueryCommand(id); }
  // True when the view took the key (typing, the output test); false leaves it to the page (menus, shortcuts).
  bool OnKeyEvent(const KeyEvent& event);
  void OnClick(int x, int y);
  void Paint(int width, int height) const;

  // The frame's caption, "<title> - Orvane  Programmable Keyboard", in UTF-8.
  std::string Caption() const;
  bool IsModified() const { return session_.Document().IsModified(); }
  EditorSession& Session() { return session_; }
  BrowserClipboard& PageClipboard() { return clipboard_; }

  // The frame's own commands: the two bars' visibility, which the page keeps.
  bool OnCommand(CommandId id) override;
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override;

 private:
  EditorServices Services();

  BrowserProfileSettings profile_;
  PageUserInterfaceServices services_;
  PageEditorDialogs dialogs_{services_};
  PageLockKeys lockKeys_;
  BrowserClipboard clipboard_;
  PageTransfer transfer_;
  EditorSession session_;
  bool toolbarVisible_ = true;
  bool statusBarVisible_ = true;
};

}  // namespace zarvo
