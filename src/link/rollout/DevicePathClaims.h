#pragma once
// Which device paths have a transfer running on them in this process. Two transfers on one keyboard interleave
// their packages: one transfer's reads collect the other's replies (each with a valid check byte), so a backup can
// come out as a mix of packages that no check notices. A worker claims its keyboard's path before it opens it and
// holds the claim until its last transfer has ended.
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace zarvo {

class DevicePathClaims;

// Held while the path is in use; released when it goes.
class DevicePathClaim {
 public:
  DevicePathClaim(DevicePathClaim&& other) noexcept : claims_(other.claims_), path_(std::move(other.path_)) {
    other.claims_ = nullptr;
  }
  DevicePathClaim& operator=(DevicePathClaim&&) = delete;
  DevicePathClaim(const DevicePathClaim&) = delete;
  DevicePathClaim& operator=(const DevicePathClaim&) = delete;
  ~DevicePathClaim();

  const std::string& Path() const { return path_; }

 private:
  friend class DevicePathClaims;
  DevicePathClaim(DevicePathClaims& claims, std::string path) : claims_(&claims), path_(std::move(path)) {}

  DevicePathClaims* claims_;
  std::string path_;
};

class DevicePathClaims {
 public:
  // nullopt while another claim on `path` is held.
  std::optional<DevicePathClaim> Claim(const std::string& path);
  // The claims of this process, shared by every command that runs transfers.
  static DevicePathClaims& Process();

 private:
  friend class DevicePathClaim;
  void Release(const std::string& path);

  std::mutex mutex_;
  std::set<std::string> busy_;
};

}  // namespace zarvo
