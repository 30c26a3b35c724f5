#pragma once
// The system clipboard as the editor uses it: plain text only. The desktop's is the toolkit's clipboard, the
// browser's its clipboard API; tests use testing/MemoryClipboard.h.
#include <optional>
#include <string>

namespace zarvo {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text in UTF-8; none when it holds no text.
  virtual std::optional<std::string> Text() const = 0;
  virtual void SetText(const std::string& utf8) = 0;
  // True when there is text to paste.
  virtual bool HasText() const {
    const std::optional<std::string> text = Text();
    return text && !text->empty();
  }
};

}  // namespace zarvo
