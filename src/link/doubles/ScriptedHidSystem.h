#pragma once
// Test double for the HID stack: interfaces and devices are set up by the test; every feature report sent is
// recorded, and get-feature calls are answered from a queue.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "protocol/HidSystem.h"

namespace zarvo {

struct ScriptedHidDeviceState {
  bool openable = true;
  std::optional<std::u16string> manufacturer = u"Scripted";
  std::optional<std::u16string> product;
  std::optional<std::u16string> serialNumber;
  std::optional<HidAttributes> attributes;
  bool setFeatureSucceeds = true;
  // Answers to get-feature calls, in order; a call finding the queue empty fails.
  std::deque<HidReport> getFeatureReplies;

  std::vector<HidReport> sentReports;
  // The buffer each get-feature call was handed, before it was answered.
  std::vector<HidReport> getFeatureBuffers;
  int getFeatureCalls = 0;
  int opens = 0;
  int attributeQueries = 0;
};

class ScriptedHidSystem final : public HidSystem {
 public:
  // Interfaces of a class, by index; indices not listed answer "no more items".
  std::map<HidInterfaceClass, std::map<int, InterfaceLookup>> interfaces;
  std::map<std::string, ScriptedHidDeviceState> devices;
  std::vector<int> lookedUpIndices;
  // The physical device of a path (PhysicalDevice); a path not listed is a device of its own.
  std::map<std::string, std::string> physicalDevices;
  // Paths that another program holds: a hold on them is refused.
  std::set<std::string> heldElsewhere;
  // Paths that a program taking no hold has open, with that program ("NAME (pid N)"): a hold is refused naming it.
  std::map<std::string, std::string> openElsewhere;
  // The error number OpenError gives for a path; 0 for one not listed.
  std::map<std::string, int> openErrors;
  // Holds taken and not yet given up, by path.
  std::map<std::string, int> holds;

  void AddInterface(HidInterfaceClass interfaceClass, int index, const std::string& path);

  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;
  int OpenError(const std::string& path) override;
  HoldResult Hold(const std::string& path) override;
  std::string PhysicalDevice(const std::string& path) override;
};

}  // namespace zarvo
