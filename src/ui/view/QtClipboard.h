#pragma once
// The system clipboard through Qt, for Cut, Copy and Paste of key texts.
#include "view/Clipboard.h"

namespace zarvo {

class QtClipboard final : public Clipboard {
 public:
  std::optional<std::string> Text() const override;
  void SetText(const std::string& utf8) override;
  bool HasText() const override;
};

}  // namespace zarvo
