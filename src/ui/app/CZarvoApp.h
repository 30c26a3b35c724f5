#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandRouting.h"

namespace zarvo {

class CMainFrame;
class CZarvoDoc;
class EditorDialogs;
class KeyboardTransferCommands;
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

// The application object: builds the document, the frame and the view, carries out the command line and handles
// the application's commands (New, Load, About, Exit).
class CZarvoApp final : public CommandTarget {
 public:
  CZarvoApp(EditorPlatform platform, std::string startDirectory);
  ~CZarvoApp() override;

  CZarvoApp(const CZarvoApp&) = delete;
  CZarvoApp& operator=(const CZarvoApp&) = delete;

  // Start-up. `arguments` are the command line's arguments after the program name: none for a new template, or the
  // template file to load. False (the program ends) when that file cannot be opened as a template. The frame is
  // shown maximized unless `show` is false.
  bool InitInstance(const std::vector<std::string>& arguments, bool show = true);

  CZarvoDoc& Document() const { return *document_; }
  CMainFrame& MainFrame() const { return *frame_; }
  // Null without the keyboard link's services.
  KeyboardTransferCommands* Transfers() const { return transfers_.get(); }

  bool OnCommand(CommandId id) override;
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override;

 private:
  EditorPlatform platform_;
  std::unique_ptr<CZarvoDoc> document_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<KeyboardTransferCommands> transfers_;
};

}  // namespace zarvo
