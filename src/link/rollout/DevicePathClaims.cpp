/*
 * A mutex guards the set of busy paths; claiming inserts a path, and the claim's destructor erases
 * it.
 */
#include "rollout/DevicePathClaims.h"

namespace zarvo {

DevicePathClaim::~DevicePathClaim() {
  // A moved-from claim has no owner, so each path is released once.
  if (claims_) claims_->Release(path_);
}

std::optional<DevicePathClaim> DevicePathClaims::Claim(const std::string& path) {
  const std::lock_guard lock(mutex_);
  if (!busy_.insert(path).second) return std::nullopt;
  return DevicePathClaim(*this, path);
}

void DevicePathClaims::Release(const std::string& path) {
  const std::lock_guard lock(mutex_);
  busy_.erase(path);
}

DevicePathClaims& DevicePathClaims::Process() {
  static DevicePathClaims claims;
  return claims;
}

}  // namespace zarvo
