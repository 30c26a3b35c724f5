#pragma once
// A Windows system for the installer's tests: a version record, directories, folder listings looked up without
// regard to letter case (as Windows does), keyboard devices with their stored hardware id lists, and a driver update
// with a chosen outcome. It records what the installer asked for and showed.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SetupSystem.h"

namespace zarvo::testing {

struct FakeDevice {
  // hardwareIds: the property's bytes as Windows stores them, every id with its zero and the closing empty string;
  // nullopt: the device has no hardware ids.
  FakeDevice(std::optional<std::string> ids, std::uint32_t error = 0, std::optional<std::uint32_t> asked = {})
      : hardwareIds(std::move(ids)), readError(error), askedSize(asked) {}

  std::optional<std::string> hardwareIds;
  std::uint32_t readError;                 // every read fails with this error when it is not 0
  std::optional<std::uint32_t> askedSize;  // a size the system asks for instead of the true one
};

struct DriverUpdateCall {
  std::string hardwareId;
  std::string infPath;
  std::uint32_t installFlags = 0;
};

struct PropertyReadCall {
  std::uint32_t device = 0;
  std::uint32_t bufferSize = 0;
  bool bufferIsNull = false;
};

inline std::string UpperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class FakeSetupSystem final : public SetupSystem {
 public:
  std::optional<SetupVersionRecord> version = SetupVersionRecord{2, 6, 1};
  std::string systemDirectory = "C:\\Windows\\system32";
  std::string currentDirectory = "C:\\Windows\\system32";
  std::map<std::string, std::vector<FolderEntry>> listings;  // by upper-cased pattern
  bool deviceListFails = false;
  std::vector<FakeDevice> devices;
  DriverUpdateResult updateResult{true, 0};

  std::vector<std::string> listed;  // patterns, in the order asked
  int deviceListsOpened = 0;
  int deviceListsReleased = 0;
  std::vector<PropertyReadCall> reads;
  std::vector<DriverUpdateCall> updates;
  std::vector<std::string> messages;
  std::vector<int> exits;

  void SetListing(const std::string& pattern, std::vector<FolderEntry> entries) {
    listings[UpperCased(pattern)] = std::move(entries);
  }

  std::optional<SetupVersionRecord> VersionRecord() override { return version; }
  std::string SystemDirectory() override { return systemDirectory; }
  std::string CurrentDirectory() override { return currentDirectory; }

  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& pattern) override {
    listed.push_back(pattern);
    const auto found = listings.find(UpperCased(pattern));
    if (found == listings.end()) return std::nullopt;
    return found->second;
  }

  std::unique_ptr<KeyboardDeviceList> OpenKeyboardDevices() override {
    if (deviceListFails) return nullptr;
    ++deviceListsOpened;
    return std::make_unique<List>(*this);
  }

  DriverUpdateResult UpdateDriver(const std::string& hardwareId, const std::string& infPath,
                                  std::uint32_t installFlags) override {
    updates.push_back({hardwareId, infPath, installFlags});
    return updateResult;
  }

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void Exit(int exitCode) override { exits.push_back(exitCode); }

 private:
  class List final : public KeyboardDeviceList {
   public:
    explicit List(FakeSetupSystem& system) : system_(system) {}
    ~List() override { ++system_.deviceListsReleased; }

    bool SelectDevice(std::uint32_t index) override {
      if (index >= system_.devices.size()) return false;
      current_ = index;
      return true;
    }

    PropertyRead ReadHardwareIds(char* buffer, std::uint32_t bufferSize) override {
      system_.reads.push_back({current_, bufferSize, buffer == nullptr});
      const FakeDevice& device = system_.devices.at(current_);
      if (device.readError != 0) return {false, device.readError, 0};
      if (!device.hardwareIds) return {false, kErrorInvalidData, 0};
      const auto size = static_cast<std::uint32_t>(device.hardwareIds->size());
      if (device.askedSize) return {false, kErrorInsufficientBuffer, *device.askedSize};
      if (bufferSize < size) return {false, kErrorInsufficientBuffer, size};
      std::memcpy(buffer, device.hardwareIds->data(), size);
      return {true, 0, size};
    }

   private:
    FakeSetupSystem& system_;
    std::uint32_t current_ = 0;
  };
};

}  // namespace zarvo::testing
