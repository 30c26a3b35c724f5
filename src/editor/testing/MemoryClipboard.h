#pragma once
// A clipboard in memory for tests: what was put there, and text put there as another program would.
#include <optional>
#include <string>

#include "view/Clipboard.h"

namespace zarvo::testing {

class MemoryClipboard final : public Clipboard {
 public:
  std::optional<std::string> Text() const override { return text; }
  void SetText(const std::string& utf8) override {
    text = utf8;
    ++writes;
  }

  std::optional<std::string> text;
  int writes = 0;
};

}  // namespace zarvo::testing
