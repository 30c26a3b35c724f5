#pragma once
#include <string>

#include "hidapi/HidrawDirectory.h"
#include "locks/HidrawNodes.h"
#include "protocol/HidSystem.h"

namespace zarvo {

// Real keyboards through hidapi (the hidraw backend on Linux). hidapi has no interface classes; the keyboard
// class is taken as the interfaces whose top-level usage is the generic desktop keyboard (page 1, usage 6).
// Every lookup builds a fresh list of present devices, so a keyboard plugged in meanwhile is seen.
class HidapiSystem final : public HidSystem {
 public:
  // `roots`: where the nodes' devices are looked up (HidrawNodes) and the nodes are. With the system's own roots
  // hidapi lists the devices; with others (a test's tree) sysfs is read directly (HidrawDirectory), and hidapi
  // only opens the nodes.
  explicit HidapiSystem(HidrawRoots roots = {});
  ~HidapiSystem() override;
  HidapiSystem(const HidapiSystem&) = delete;
  HidapiSystem& operator=(const HidapiSystem&) = delete;

  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;
  int OpenError(const std::string& path) override;
  // Every hidraw node of the keyboard is locked (flock), so a program on another of its nodes is kept out too.
  HoldResult Hold(const std::string& path) override { return nodes_.Hold(path); }
  std::string PhysicalDevice(const std::string& path) override { return nodes_.PhysicalDevice(path); }

 private:
  InterfaceLookup ListedInterfaceAt(HidInterfaceClass interfaceClass, int index) const;

  bool initialized_ = false;
  HidrawRoots roots_;
  HidrawNodes nodes_;
};

}  // namespace zarvo
