#include "app/CZarvoApp.h"

#include <QGuiApplication>
#include <QScreen>

namespace zarvo {

CZarvoApp::CZarvoApp(EditorPlatform platform, std::string startDirectory)
    : frame_(std::make_unique<CMainFrame>(platform, std::move(startDirectory))) {}

CZarvoApp::~CZarvoApp() = default;

bool CZarvoApp::InitInstance(const std::vector<std::string>& arguments, bool show) {
  const std::string file = arguments.empty() ? std::string() : arguments.front();
  if (!frame_->Session().StartUp(file)) return false;
  frame_->UpdateCaption();
  if (show) {
    // Without a window manager (a bare X server) nobody maximizes the window, so it is given the screen first.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
    frame_->repaint();
  }
  return true;
}

}  // namespace zarvo
