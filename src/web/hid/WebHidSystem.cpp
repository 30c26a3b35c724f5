#include "WebHidSystem.h"

#include <emscripten.h>

#include <charconv>
#include <utility>

#include "protocol/CUSBport.h"
#include "protocol/UsbIdentity.h"

namespace zarvo {
namespace {

// The page's side of the devices: each HIDDevice gets a number the first time it is seen, and keeps it. A failed
// call leaves the DOMException's name as a number for the diagnostics (WebHID has no error numbers of its own):
// 1 NotAllowedError, 2 InvalidStateError, 3 NotFoundError, 4 SecurityError, 5 a report of the wrong ID or size,
// 6 no WebHID in this browser, 7 no WebHID because the page is not in a secure context (plain HTTP), 8 no answer
// within the deadline, 9 anything else.
//
// Every call to a device has the deadline the desktop's link gives a request (5 s): a call that never settles would
// otherwise hold the suspended transfer, and the page with it, for good; it fails instead, as a package attempt
// that got no answer, and the transfer ends with the desktop's message.
EM_JS(void, zarvo_webhid_init, (), {
  if (Module.zarvoWebHid) return;
  Module.zarvoWebHid = {
    byNumber : new Map(),
    numberOf : new WeakMap(),
    next : 1,
    candidates : [],
    lost : new Set(),
    lastError : 0,
    deadlineMs : 5000,
    releases : new Map(),
    within : function(promise) {
      let timer;
      const late = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject({name : 'TimeoutError'}), this.deadlineMs);
      });
      return Promise.race([ promise, late ]).finally(() => clearTimeout(timer));
    },
    remember : function(device) {
      let n = this.numberOf.get(device);
      if (n === undefined) {
        n = this.next++;
        this.numberOf.set(device, n);
        this.byNumber.set(n, device);
      }
      return n;
    },
    failed : function(error) {
      const codes = {NotAllowedError : 1, InvalidStateError : 2, NotFoundError : 3, SecurityError : 4, TimeoutError : 8};
      this.lastError = (error && codes[error.name]) || 9;
      return 0;
    }
  };
  // A device unplugged (or taken by the system) during a transfer: its report then fails as any other would.
  if (typeof navigator !== 'undefined' && navigator.hid && navigator.hid.addEventListener) {
    navigator.hid.addEventListener('disconnect', (event) => {
      const hid = Module.zarvoWebHid;
      const n = hid.numberOf.get(event.device);
      if (n !== undefined) hid.lost.add(n);
    });
  }
});

// How many keyboards the walk offers; 0 when the browser has no WebHID, the chooser was closed without a pick, or
// it could not be shown.
EM_ASYNC_JS(int, zarvo_webhid_choose, (int vendorId, int productId), {
  const hid = Module.zarvoWebHid;
  hid.candidates = [];
  hid.lastError = 0;
  if (typeof navigator === 'undefined' || !navigator.hid) {
    // A browser keeps WebHID from pages of plain HTTP: it is the page's address, not the browser, that lacks it.
    hid.lastError = (typeof isSecureContext !== 'undefined' && !isSecureContext) ? 7 : 6;
    return 0;
  }
  const ours = (d) => d.vendorId === vendorId && d.productId === productId;
  try {
    let devices = (await navigator.hid.getDevices()).filter(ours);
    if (devices.length !== 1) {
      devices = (await navigator.hid.requestDevice({filters : [ {vendorId : vendorId, productId : productId} ]}))
                    .filter(ours);
    }
    hid.candidates = devices.map((d) => hid.remember(d));
  } catch (error) {
    hid.failed(error);
  }
  return hid.candidates.length;
});

EM_JS(int, zarvo_webhid_candidate, (int index), { return Module.zarvoWebHid.candidates[index] || 0; });

EM_ASYNC_JS(int, zarvo_webhid_open, (int number), {
  const hid = Module.zarvoWebHid;
  const device = hid.byNumber.get(number);
  if (!device) {
    hid.lastError = 3;
    return 0;
  }
  try {
    await hid.within(device.open());
    hid.lost.delete(number);
    return 1;
  } catch (error) {
    return hid.failed(error);
  }
});

EM_ASYNC_JS(void, zarvo_webhid_close, (int number), {
  const device = Module.zarvoWebHid.byNumber.get(number);
  if (!device || !device.opened) return;
  try {
    await Module.zarvoWebHid.within(device.close());
  } catch (error) {
    Module.zarvoWebHid.failed(error);
  }
});

// The product string as UTF-16 code units into `out` (at most `capacity`); the count, or -1 when there is none.
EM_JS(int, zarvo_webhid_product, (int number, char16_t* out, int capacity), {
  const device = Module.zarvoWebHid.byNumber.get(number);
  if (!device || typeof device.productName !== 'string') return -1;
  const name = device.productName;
  const count = Math.min(name.length, capacity);
  for (let i = 0; i < count; ++i) HEAPU16[(out >> 1) + i] = name.charCodeAt(i);
  return count;
});

// Vendor id in the low 16 bits, product id in the high; -1 for a device the page does not know.
EM_JS(double, zarvo_webhid_ids, (int number), {
  const device = Module.zarvoWebHid.byNumber.get(number);
  if (!device) return -1;
  return device.vendorId + device.productId * 65536;
});

EM_ASYNC_JS(int, zarvo_webhid_send_feature, (int number, const std::uint8_t* report, int size), {
  const hid = Module.zarvoWebHid;
  const device = hid.byNumber.get(number);
  if (!device) return hid.failed({name : 'NotFoundError'});
  // WebHID takes the report ID apart from the payload; the copy is made before the call, as the heap may move.
  const payload = HEAPU8.slice(report + 1, report + size);
  try {
    await hid.within(device.sendFeatureReport(HEAPU8[report], payload));
    return 1;
  } catch (error) {
    return hid.failed(error);
  }
});

// Chromium hands back a feature report with its report ID as the first byte; a report without it, just the payload,
// is taken as well. Anything else is no report of ours.
EM_ASYNC_JS(int, zarvo_webhid_receive_feature, (int number, std::uint8_t* report, int size), {
  const hid = Module.zarvoWebHid;
  const device = hid.byNumber.get(number);
  if (!device) return hid.failed({name : 'NotFoundError'});
  const reportId = HEAPU8[report];
  let view;
  try {
    view = await hid.within(device.receiveFeatureReport(reportId));
  } catch (error) {
    return hid.failed(error);
  }
  let first;
  if (view.byteLength === size && view.getUint8(0) === reportId) {
    first = 1;
  } else if (view.byteLength === size - 1) {
    first = 0;
  } else {
    hid.lastError = 5;
    return 0;
  }
  for (let i = 1; i < size; ++i) HEAPU8[report + i] = view.getUint8(first + i - 1);
  return 1;
});

EM_JS(int, zarvo_webhid_last_error, (), { return Module.zarvoWebHid.lastError; });

// One transfer per keyboard across every tab and window of the site: a Web Lock named after the device, held until
// zarvo_webhid_unlock. WebHID tells no serial number, so two keyboards of one model and product string share a lock
// (one waits for the other) rather than two tabs sharing a keyboard. 1 held, 0 another tab holds it. Without Web
// Locks (a page that is no secure context) only this page's own transfers are kept apart.
EM_ASYNC_JS(int, zarvo_webhid_lock, (int number), {
  const hid = Module.zarvoWebHid;
  const device = hid.byNumber.get(number);
  if (typeof navigator === 'undefined' || !navigator.locks || !device) return 1;
  const name = 'zarvo-keyboard ' + device.vendorId + ':' + device.productId + ' ' + String(device.productName || "");
  return await new Promise((held) => {
    navigator.locks
        .request(name, {ifAvailable : true}, (lock) => {
          if (!lock) {
            held(0);
            return undefined;
          }
          return new Promise((release) => {
            hid.releases.set(number, release);
            held(1);
          });
        })
        .catch(() => held(0));
  });
});

EM_JS(void, zarvo_webhid_unlock, (int number), {
  const hid = Module.zarvoWebHid;
  const release = hid.releases.get(number);
  if (!release) return;
  hid.releases.delete(number);
  release();
});

// 1 when the device went away since it was opened: the browser's disconnect event, or (as that event may come
// after the report that failed) a device the browser no longer lists.
EM_ASYNC_JS(int, zarvo_webhid_lost, (int number), {
  const hid = Module.zarvoWebHid;
  if (hid.lost.has(number)) return 1;
  const device = hid.byNumber.get(number);
  if (!device || typeof navigator === 'undefined' || !navigator.hid) return 0;
  try {
    return (await navigator.hid.getDevices()).includes(device) ? 0 : 1;
  } catch (error) {
    return 0;
  }
});

constexpr std::string_view kPathPrefix = "webhid:";

int DeviceNumberOf(const std::string& path) {
  if (path.compare(0, kPathPrefix.size(), kPathPrefix) != 0) return 0;
  int number = 0;
  const char* first = path.data() + kPathPrefix.size();
  const char* last = path.data() + path.size();
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last || number < 1) return 0;
  return number;
}

class WebHidDevice final : public HidDevice {
 public:
  explicit WebHidDevice(int number) : number_(number) {}
  ~WebHidDevice() override { zarvo_webhid_close(number_); }
  WebHidDevice(const WebHidDevice&) = delete;
  WebHidDevice& operator=(const WebHidDevice&) = delete;

  std::optional<std::u16string> ManufacturerString() override { return std::nullopt; }

  std::optional<std::u16string> ProductString() override {
    std::u16string text(CUSBport::kMaxStringChars + 1, u'\0');
    const int count = zarvo_webhid_product(number_, text.data(), static_cast<int>(text.size()));
    if (count < 0) return std::nullopt;
    text.resize(static_cast<std::size_t>(count));
    return text;
  }

  std::optional<HidAttributes> Attributes() override {
    const double ids = zarvo_webhid_ids(number_);
    if (ids < 0) return std::nullopt;
    const auto both = static_cast<std::uint32_t>(ids);
    return HidAttributes{static_cast<std::uint16_t>(both & 0xFFFF), static_cast<std::uint16_t>(both >> 16), 0};
  }

  bool SetFeature(const HidReport& report) override {
    return zarvo_webhid_send_feature(number_, report.data(), static_cast<int>(report.size())) != 0;
  }

  bool GetFeature(HidReport& report) override {
    return zarvo_webhid_receive_feature(number_, report.data(), static_cast<int>(report.size())) != 0;
  }

  int LastError() const override { return zarvo_webhid_last_error(); }

 private:
  int number_;
};

class WebHidHold final : public KeyboardHold {
 public:
  // `lockedDevice`: the device whose Web Lock this hold releases, 0 for none.
  WebHidHold(std::shared_ptr<bool> held, int lockedDevice) : held_(std::move(held)), lockedDevice_(lockedDevice) {
    *held_ = true;
  }
  ~WebHidHold() override {
    *held_ = false;
    if (lockedDevice_ != 0) zarvo_webhid_unlock(lockedDevice_);
  }
  WebHidHold(const WebHidHold&) = delete;
  WebHidHold& operator=(const WebHidHold&) = delete;

 private:
  std::shared_ptr<bool> held_;
  int lockedDevice_;
};

}  // namespace

WebHidSystem::WebHidSystem(std::uint16_t vendorId, std::uint16_t productId)
    : vendorId_(vendorId), productId_(productId) {
  zarvo_webhid_init();
}

WebHidSystem::WebHidSystem() : WebHidSystem(kUsbVendorId, kUsbProductId) {}

InterfaceLookup WebHidSystem::InterfaceAt(HidInterfaceClass, int index) {
  if (index == 0) {
    candidates_ = zarvo_webhid_choose(vendorId_, productId_);
    searchError_ = zarvo_webhid_last_error();
    openRefused_ = false;
  }
  if (index < 0 || index >= candidates_) return {InterfaceLookupStatus::EnumerationFailed, {}, kErrorNoMoreItems};
  return {InterfaceLookupStatus::Found, std::string(kPathPrefix) + std::to_string(zarvo_webhid_candidate(index))};
}

std::unique_ptr<HidDevice> WebHidSystem::Open(const std::string& path) {
  const int number = DeviceNumberOf(path);
  if (number == 0) return nullptr;
  if (zarvo_webhid_open(number) == 0) {
    openRefused_ = true;
    return nullptr;
  }
  lastOpened_ = number;
  return std::make_unique<WebHidDevice>(number);
}

bool WebHidSystem::DeviceLost() const { return lastOpened_ != 0 && zarvo_webhid_lost(lastOpened_) != 0; }

ConnectionCause WebHidSystem::WhyNoKeyboard() const {
  if (openRefused_) return ConnectionCause::OpenRefused;
  if (searchError_ == kNotSecureContext) return ConnectionCause::NotSecureContext;
  if (searchError_ == kNoWebHid) return ConnectionCause::NoWebHid;
  return ConnectionCause::ChooserClosed;
}

HoldResult WebHidSystem::Hold(const std::string& path) {
  if (*held_) return {HoldStatus::Busy, nullptr, {}};
  const int number = DeviceNumberOf(path);
  if (number != 0 && zarvo_webhid_lock(number) == 0) return {HoldStatus::Busy, nullptr, {}};
  return {HoldStatus::Held, std::make_unique<WebHidHold>(held_, number), {}};
}

}  // namespace zarvo
