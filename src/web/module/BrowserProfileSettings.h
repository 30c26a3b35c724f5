#pragma once
// The selected model code in the browser's storage (localStorage), under the same names as the desktop's profile
// entry, so a visitor's choice outlives the page.
#include "ProfileSettings.h"

namespace zarvo {

class BrowserProfileSettings final : public ProfileSettings {
 public:
  std::int32_t ReadModelCode() override;
  bool WriteModelCode(std::int32_t modelCode) override;
};

}  // namespace zarvo
