#pragma once
// A profile that lives only as long as the object: for tests and for programs that must not touch the user's.
#include <optional>

#include "ProfileSettings.h"

namespace zarvo {

class MemoryProfileSettings final : public ProfileSettings {
 public:
  MemoryProfileSettings() = default;
  explicit MemoryProfileSettings(std::int32_t storedModelCode) : stored_(storedModelCode) {}

  std::int32_t ReadModelCode() override { return stored_.value_or(kDefaultModelCode); }
  bool WriteModelCode(std::int32_t modelCode) override {
    stored_ = modelCode;
    ++writeCount_;
    return true;
  }

  std::optional<std::int32_t> Stored() const { return stored_; }
  int WriteCount() const { return writeCount_; }

 private:
  std::optional<std::int32_t> stored_;
  int writeCount_ = 0;
};

}  // namespace zarvo
