#pragma once
#include "HidSystem.h"

namespace zarvo {

// Real keyboards through hidapi (the hidraw backend on Linux). hidapi has no interface classes; the keyboard
// class is taken as the interfaces whose top-level usage is the generic desktop keyboard (page 1, usage 6).
// Every lookup builds a fresh list of present devices, so a keyboard plugged in meanwhile is seen.
class HidapiSystem final : public HidSystem {
 public:
  HidapiSystem();
  ~HidapiSystem() override;
  HidapiSystem(const HidapiSystem&) = delete;
  HidapiSystem& operator=(const HidapiSystem&) = delete;

  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;

 private:
  bool initialized_ = false;
};

}  // namespace zarvo
