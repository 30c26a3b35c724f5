#pragma once
// The editor's one stored setting: the selected keyboard model code.
#include <cstdint>
#include <string_view>

#include "KeyboardModels.h"

namespace zarvo {

// Where the model code lives in the user's profile; earlier installations wrote it under these names, so they
// must stay as they are for the setting to survive an upgrade.
inline constexpr std::string_view kProfileOrganization = "Local AppWizard-Generated Applications";
inline constexpr std::string_view kProfileApplication = "Zarvo";
inline constexpr std::string_view kProfileSection = "OVCKeyboard";
inline constexpr std::string_view kProfileModelCodeEntry = "Tavish";

class ProfileSettings {
 public:
  virtual ~ProfileSettings() = default;
  // The stored model code; kDefaultModelCode (2013) when nothing usable is stored. Any stored integer is returned
  // as it is, also one that names no model.
  virtual std::int32_t ReadModelCode() = 0;
  // True when the value reached the profile's storage.
  virtual bool WriteModelCode(std::int32_t modelCode) = 0;
};

}  // namespace zarvo
