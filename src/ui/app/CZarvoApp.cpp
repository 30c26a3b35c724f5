#include "app/CZarvoApp.h"

#include <QGuiApplication>
#include <QScreen>

#include "CZarvoDoc.h"
#include "app/CMainFrame.h"
#include "dialogs/EditorDialogs.h"
#include "transfer/KeyboardTransferCommands.h"
#include "view/CZarvoView.h"

namespace zarvo {

CZarvoApp::CZarvoApp(EditorPlatform platform, std::string startDirectory)
    : platform_(platform),
      document_(std::make_unique<CZarvoDoc>(platform.profile, platform.services, std::move(startDirectory))) {
  frame_ = std::make_unique<CMainFrame>(*document_, platform.services, platform.dialogs, platform.lockKeys, this);
  CMainFrame* frame = frame_.get();
  document_->SetChangeListener([frame](DocumentChange change) { frame->OnDocumentChange(change); });
  if (platform.keyboardLink != nullptr) {
    CZarvoView& view = frame_->View();
    transfers_ = std::make_unique<KeyboardTransferCommands>(view, *document_, platform.services, platform.dialogs,
                                                            *platform.keyboardLink);
    KeyboardTransferCommands* transfers = transfers_.get();
    view.SetInitialUpdateHandler([transfers] { transfers->OnInitialUpdate(); });
    view.SetOverlayPainter([transfers](Canvas& canvas) { PaintTransferProgress(canvas, transfers->Progress()); });
    view.SetCommandHandler(command::ReadFromKeyboard, [transfers] { transfers->OnReadFromKB(); });
    view.SetCommandHandler(command::WriteIntoKeyboard, [transfers] { transfers->OnWriteIntoKB(); });
  }
}

CZarvoApp::~CZarvoApp() {
  // The frame goes first: its view refers to the document.
  if (document_) document_->SetChangeListener({});
  if (transfers_) {
    CZarvoView& view = frame_->View();
    view.SetInitialUpdateHandler({});
    view.SetOverlayPainter({});
    view.SetCommandHandler(command::ReadFromKeyboard, {});
    view.SetCommandHandler(command::WriteIntoKeyboard, {});
    transfers_.reset();
  }
  frame_.reset();
}

bool CZarvoApp::InitInstance(const std::vector<std::string>& arguments, bool show) {
  const std::string file = arguments.empty() ? std::string() : arguments.front();
  if (!document_->StartUp(file)) return false;
  frame_->UpdateCaption();
  if (show) {
    // Without a window manager (a bare X server) nobody maximizes the window, so it is given the screen first.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
    frame_->repaint();
  }
  return true;
}

bool CZarvoApp::OnCommand(CommandId id) {
  switch (id) {
    case command::New:
      document_->OnFileNew();
      return true;
    case command::Load:
      document_->OnFileOpen();
      return true;
    case command::About:
      platform_.dialogs.ShowAbout();
      return true;
    case command::Exit:
      // Closing asks to save a modified template; answering Cancel keeps the editor open.
      frame_->close();
      return true;
    default:
      return false;
  }
}

std::optional<CommandState> CZarvoApp::OnUpdateCommand(CommandId id) const {
  switch (id) {
    case command::New:
    case command::Load:
    case command::About:
    case command::Exit:
      return CommandState{};
    default:
      return std::nullopt;
  }
}

}  // namespace zarvo
