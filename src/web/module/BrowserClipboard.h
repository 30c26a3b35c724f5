#pragma once
// The clipboard of Cut, Copy and Paste in a page. The browser's clipboard can only be read asynchronously and only
// where the visitor allows it, while the core asks for the text synchronously; so the page keeps a clipboard of its
// own that the system clipboard's text is handed into before a paste (Module.zarvoPage.clipboard reads it), and
// every copy goes to both.
#include <optional>
#include <string>

#include "view/Clipboard.h"

namespace zarvo {

class BrowserClipboard final : public Clipboard {
 public:
  std::optional<std::string> Text() const override { return text_; }
  void SetText(const std::string& utf8) override;
  // Text the page read from the system clipboard (a paste event, or the clipboard API before a Paste).
  void TakeSystemText(std::string utf8) { text_ = std::move(utf8); }

 private:
  std::optional<std::string> text_;
};

}  // namespace zarvo
