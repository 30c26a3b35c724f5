/*
 * Answers HID lookups, opens and hold requests from the maps the test filled, with unlisted
 * interface indices reporting no more items. Each opened device is a view onto its
 * ScriptedHidDeviceState in devices, so everything it records lands where the test reads it, and
 * holds are counted per path while their objects live.
 */
#include "doubles/ScriptedHidSystem.h"

namespace zarvo {
namespace {

// Holds a reference into the devices map; std::map keeps its elements in place, so it stays usable
// as long as the test keeps that entry.
class ScriptedHidDevice final : public HidDevice {
 public:
  explicit ScriptedHidDevice(ScriptedHidDeviceState& state) : state_(state) {}

  std::optional<std::u16string> ManufacturerString() override { return state_.manufacturer; }
  std::optional<std::u16string> ProductString() override { return state_.product; }
  std::optional<std::u16string> SerialNumberString() override { return state_.serialNumber; }
  std::optional<HidAttributes> Attributes() override {
    ++state_.attributeQueries;
    return state_.attributes;
  }

  bool SetFeature(const HidReport& report) override {
    state_.sentReports.push_back(report);
    return state_.setFeatureSucceeds;
  }

  bool GetFeature(HidReport& report) override {
    ++state_.getFeatureCalls;
    // The incoming buffer is recorded before being overwritten, so tests see what the caller
    // passed in.
    state_.getFeatureBuffers.push_back(report);
    // An empty queue fails the call and leaves the report untouched.
    if (state_.getFeatureReplies.empty()) return false;
    report = state_.getFeatureReplies.front();
    state_.getFeatureReplies.pop_front();
    return true;
  }

  int LastError() const override { return 31; }

 private:
  ScriptedHidDeviceState& state_;
};

// Counts up on creation and down on destruction, so holds[path] equals the holds on that path
// still alive.
class CountedHold final : public KeyboardHold {
 public:
  explicit CountedHold(int& count) : count_(count) { ++count_; }
  ~CountedHold() override { --count_; }
  CountedHold(const CountedHold&) = delete;
  CountedHold& operator=(const CountedHold&) = delete;

 private:
  int& count_;
};

}  // namespace

int ScriptedHidSystem::OpenError(const std::string& path) {
  const auto error = openErrors.find(path);
  return error == openErrors.end() ? 0 : error->second;
}

HoldResult ScriptedHidSystem::Hold(const std::string& path) {
  // A path in heldElsewhere is refused without naming a program, even when openElsewhere also
  // lists it.
  if (heldElsewhere.count(path) != 0) return {HoldStatus::Busy, nullptr, {}};
  if (const auto program = openElsewhere.find(path); program != openElsewhere.end()) {
    return {HoldStatus::Busy, nullptr, program->second};
  }
  // holds[path] creates the counter at zero the first time a path is held.
  return {HoldStatus::Held, std::make_unique<CountedHold>(holds[path]), {}};
}

std::string ScriptedHidSystem::PhysicalDevice(const std::string& path) {
  const auto found = physicalDevices.find(path);
  return found == physicalDevices.end() ? path : found->second;
}

void ScriptedHidSystem::AddInterface(HidInterfaceClass interfaceClass, int index, const std::string& path) {
  interfaces[interfaceClass][index] = InterfaceLookup{InterfaceLookupStatus::Found, path, 0};
}

InterfaceLookup ScriptedHidSystem::InterfaceAt(HidInterfaceClass interfaceClass, int index) {
  // Every index asked for is logged, misses included, so a test can check where an enumeration
  // stopped.
  lookedUpIndices.push_back(index);
  const auto& byIndex = interfaces[interfaceClass];
  const auto found = byIndex.find(index);
  if (found == byIndex.end()) return {InterfaceLookupStatus::EnumerationFailed, {}, kErrorNoMoreItems};
  return found->second;
}

std::unique_ptr<HidDevice> ScriptedHidSystem::Open(const std::string& path) {
  const auto found = devices.find(path);
  // Unlisted or unopenable paths give nullptr, and opens counts only successful opens.
  if (found == devices.end() || !found->second.openable) return nullptr;
  ++found->second.opens;
  return std::make_unique<ScriptedHidDevice>(found->second);
}

}  // namespace zarvo
