#pragma once
// The page's editor: the document, the keyboard view and the command route of the desktop's frame, with the page's
// dialogs, storage and canvas behind the core's interfaces. The page sends it clicks, key events and commands and
// asks it for the bars' tables and states; it tells the page what to repaint and when the document changed.
#include <memory>
#include <string>

#include "BrowserClipboard.h"
#include "BrowserProfileSettings.h"
#include "CZarvoDoc.h"
#include "PageEditorDialogs.h"
#include "PageLockKeys.h"
#include "PageOutputTest.h"
#include "PageTransfer.h"
#include "PageUserInterfaceServices.h"
#include "commands/CommandRouting.h"
#include "commands/DocumentCommands.h"
#include "dialogs/FrameTexts.h"
#include "input/KeyEvent.h"
#include "view/KeyboardView.h"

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
  CommandState QueryCommand(CommandId id) const;
  // True when the view took the key (typing, the output test); false leaves it to the page (menus, shortcuts).
  bool OnKeyEvent(const KeyEvent& event);
  void OnClick(int x, int y);
  void Paint(int width, int height);

  // The frame's caption: "<title> - Orvane  Programmable Keyboard".
  std::string Caption() const;
  bool IsModified() const { return document_.IsModified(); }
  const CZarvoDoc& Document() const { return document_; }
  KeyboardView& View() { return *view_; }
  PageOutputTest& OutputTest() { return outputTest_; }
  BrowserClipboard& PageClipboard() { return clipboard_; }

  // The frame's own commands: the two bars' visibility, which the page keeps.
  bool OnCommand(CommandId id) override;
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override;

 private:
  void OnDocumentChange(DocumentChange change);

  BrowserProfileSettings profile_;
  PageUserInterfaceServices services_;
  PageEditorDialogs dialogs_{services_};
  PageLockKeys lockKeys_;
  BrowserClipboard clipboard_;
  CZarvoDoc document_;
  std::unique_ptr<KeyboardView> view_;
  PageOutputTest outputTest_;
  std::unique_ptr<PageTransfer> transfer_;
  DocumentCommands documentCommands_{document_};
  CommandRouter router_;
  bool toolbarVisible_ = true;
  bool statusBarVisible_ = true;
};

}  // namespace zarvo
