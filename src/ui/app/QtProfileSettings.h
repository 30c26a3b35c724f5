#pragma once
// The profile kept with QSettings: organisation "Local AppWizard-Generated Applications", application "Zarvo",
// integer value "Tavish" in section "OVCKeyboard".
#include <optional>
#include <string>

#include "ProfileSettings.h"

namespace zarvo {

class QtProfileSettings final : public ProfileSettings {
 public:
  // The user's own profile in the platform's native place.
  QtProfileSettings();
  // A private INI file instead of the user's profile (tests, portable set-ups).
  explicit QtProfileSettings(std::string iniFilePath);

  std::int32_t ReadModelCode() override;
  bool WriteModelCode(std::int32_t modelCode) override;

 private:
  std::optional<std::string> iniFilePath_;
};

}  // namespace zarvo
