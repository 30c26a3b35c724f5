#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CMainFrame.h"

namespace zarvo {

class CZarvoDoc;

// The application object: builds the main window, which makes the one editor session, and carries out the command
// line.
class CZarvoApp final {
 public:
  CZarvoApp(EditorPlatform platform, std::string startDirectory);
  ~CZarvoApp();

  CZarvoApp(const CZarvoApp&) = delete;
  CZarvoApp& operator=(const CZarvoApp&) = delete;

  // Start-up. `arguments` are the command line's arguments after the program name: none for a new template, or the
  // template file to load. False (the program ends) when that file cannot be opened as a template. The frame is
  // shown maximized unless `show` is false.
  bool InitInstance(const std::vector<std::string>& arguments, bool show = true);

  CZarvoDoc& Document() const { return frame_->Document(); }
  CMainFrame& MainFrame() const { return *frame_; }
  EditorSession& Session() const { return frame_->Session(); }

 private:
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace zarvo
