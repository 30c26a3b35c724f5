#pragma once
// The platform services a page's keyboard link runs on: WebHID, the browser's clock, no port driver, and no
// Windows version record (as on Linux, so the USB search is the ordinary one).
#include "BrowserClock.h"
#include "NoPortDriver.h"
#include "WebHidSystem.h"
#include "protocol/KeyboardLink.h"
#include "protocol/PosixPlatform.h"

namespace zarvo {

class BrowserLinkBackends {
 public:
  LinkServices Services() { return LinkServices{clock_, hid_, portDriver_, platform_}; }
  const WebHidSystem& Hid() const { return hid_; }

 private:
  BrowserClock clock_;
  WebHidSystem hid_;
  NoPortDriver portDriver_;
  PosixPlatform platform_;
};

}  // namespace zarvo
