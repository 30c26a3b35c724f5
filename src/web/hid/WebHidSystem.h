#pragma once
// The USB link's HID stack in a browser: WebHID. A page sees only the keyboards its visitor let it use, so the walk
// over the interfaces asks for them when it starts: a keyboard the site may already use and that is attached is
// taken at once; with none, or with several, the browser's chooser offers the keyboards of the build's vendor and
// product ids. Every call that waits for the browser suspends the WebAssembly call (ASYNCIFY), so the module that
// links this must be built with -sASYNCIFY (the target's link options carry it).
//
// WebHID tells a device's product string and its vendor and product ids, which is all the keyboard check compares.
// It gives no manufacturer string (the device answers nullopt, as a device without one does) and no version number
// (0): both are only written to the diagnostics, so the check means here what it means on the desktop.
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/ConnectionCauses.h"
#include "protocol/HidSystem.h"

namespace zarvo {

class WebHidSystem final : public HidSystem {
 public:
  WebHidSystem(std::uint16_t vendorId, std::uint16_t productId);
  // With the build's ids.
  WebHidSystem();

  // Index 0 asks the browser which keyboards the page may use (the chooser needs a user gesture: call it from the
  // command's own event); the others answer from that list. Paths are "webhid:N", N the page's own number for a
  // device, so a keyboard chosen once is found again while it stays attached.
  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;
  // One transfer at a time per keyboard: a second hold in this page is refused, and so is one that another tab or
  // window of the site holds (a Web Lock named after the device). Our desktop programs' file locks are out of a
  // page's sight, and theirs of the page's.
  HoldResult Hold(const std::string& path) override;

  // Why the last search found no keyboard it could open: the page's address or browser has no WebHID, the chooser
  // was closed, or the picked device refused to open.
  ConnectionCause WhyNoKeyboard() const;
  // The keyboard of the last transfer went away since it was opened.
  bool DeviceLost() const;

  // The page's codes of a search that could not start (zarvo_webhid_last_error).
  static constexpr int kNoWebHid = 6;
  static constexpr int kNotSecureContext = 7;

 private:
  int searchError_ = 0;
  bool openRefused_ = false;
  int lastOpened_ = 0;
  std::uint16_t vendorId_;
  std::uint16_t productId_;
  int candidates_ = 0;
  std::shared_ptr<bool> held_ = std::make_shared<bool>(false);
};

}  // namespace zarvo
