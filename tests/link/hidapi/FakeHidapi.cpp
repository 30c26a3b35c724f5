/*
 * Implements the hidapi C calls over one process-wide State that tests fill with Device records
 * and read back afterwards. hid_enumerate builds a fresh list from state.devices in order, counted
 * in listsOutstanding until hid_free_enumeration; hid_open_path hands out a handle pointing back
 * at the matching Device, counted in handlesOutstanding until hid_close. The string, info and
 * feature-report calls read that Device's fields when they run. Sends and gets log their arguments
 * into State. Failures return -1 or null and set errno from the device's failureErrno.
 */
#include "FakeHidapi.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <cstring>

// device points at the state.devices entry that matched at open; info gets only vendor, product
// and release numbers, filled once at open time.
struct hid_device_ {
  fake_hidapi::Device* device;
  hid_device_info info;
};

namespace fake_hidapi {
namespace {

// Current() returns this object and Reset() overwrites it in place, so a reference taken before a
// Reset still reaches the fresh state.
State state;

// errno stays 0 unless the test set failureErrno.
int Fail(const Device& device) {
  errno = device.failureErrno;
  return -1;
}

// A nullopt text fails; maxlen 0 succeeds without touching the buffer. A 300-character text with
// maxlen 256 copies 255 characters and writes the zero at index 255.
int CopyString(const std::optional<std::wstring>& text, const Device& device, wchar_t* buffer, std::size_t maxlen) {
  if (!text) return Fail(device);
  if (maxlen == 0) return 0;
  // Like hidapi: at most maxlen - 1 characters and always a terminating zero.
  const std::size_t units = std::min(text->size(), maxlen - 1);
  std::copy_n(text->begin(), units, buffer);
  buffer[units] = L'\0';
  return 0;
}

}  // namespace

State& Current() { return state; }
void Reset() { state = State{}; }

}  // namespace fake_hidapi

using fake_hidapi::state;

extern "C" {

int hid_init(void) {
  ++state.initCalls;
  return state.initFails ? -1 : 0;
}

int hid_exit(void) {
  ++state.exitCalls;
  return 0;
}

// The vendor and product filters are ignored: every device is listed.
hid_device_info* hid_enumerate(unsigned short, unsigned short) {
  hid_device_info* head = nullptr;
  hid_device_info** tail = &head;
  for (const fake_hidapi::Device& device : state.devices) {
    auto* info = new hid_device_info{};
    // An empty path leaves info->path null.
    if (!device.path.empty()) info->path = ::strdup(device.path.c_str());
    info->vendor_id = device.vendorId;
    info->product_id = device.productId;
    info->release_number = device.releaseNumber;
    info->usage_page = device.usagePage;
    info->usage = device.usage;
    if (device.serialNumber) info->serial_number = ::wcsdup(device.serialNumber->c_str());
    *tail = info;
    tail = &info->next;
  }
  // An empty list is null and uncounted, matching hid_free_enumeration, which only decrements for
  // a non-null list.
  if (head) ++state.listsOutstanding;
  return head;
}

void hid_free_enumeration(hid_device_info* list) {
  if (list) --state.listsOutstanding;
  while (list) {
    hid_device_info* next = list->next;
    std::free(list->path);
    std::free(list->serial_number);
    delete list;
    list = next;
  }
}

hid_device* hid_open_path(const char* path) {
  for (fake_hidapi::Device& device : state.devices) {
    // The first device whose path compares equal wins.
    if (device.path != path) continue;
    if (!device.opens) {
      errno = device.failureErrno;
      return nullptr;
    }
    ++state.handlesOutstanding;
    auto* handle = new hid_device_{&device, {}};
    handle->info.vendor_id = device.vendorId;
    handle->info.product_id = device.productId;
    handle->info.release_number = device.releaseNumber;
    return handle;
  }
  // No device has this path.
  errno = ENOENT;
  return nullptr;
}

void hid_close(hid_device* handle) {
  if (!handle) return;
  --state.handlesOutstanding;
  delete handle;
}

// The pointer returned is the handle's own info, so it lives until hid_close.
hid_device_info* hid_get_device_info(hid_device* handle) {
  if (!handle->device->hasDeviceInfo) {
    fake_hidapi::Fail(*handle->device);
    return nullptr;
  }
  return &handle->info;
}

int hid_get_manufacturer_string(hid_device* handle, wchar_t* buffer, size_t maxlen) {
  return fake_hidapi::CopyString(handle->device->manufacturer, *handle->device, buffer, maxlen);
}

int hid_get_product_string(hid_device* handle, wchar_t* buffer, size_t maxlen) {
  return fake_hidapi::CopyString(handle->device->product, *handle->device, buffer, maxlen);
}

int hid_get_serial_number_string(hid_device* handle, wchar_t* buffer, size_t maxlen) {
  return fake_hidapi::CopyString(handle->device->serialNumber, *handle->device, buffer, maxlen);
}

int hid_send_feature_report(hid_device* handle, const unsigned char* data, size_t length) {
  // The report is logged before the outcome is decided, so failed sends are recorded too.
  state.sentReports.emplace_back(data, data + length);
  const fake_hidapi::Device& device = *handle->device;
  if (device.sendAccepts < 0) return fake_hidapi::Fail(device);
  // A 9-byte report with sendAccepts 8 returns 8; sendAccepts 20 still returns 9.
  return static_cast<int>(std::min(length, static_cast<std::size_t>(device.sendAccepts)));
}

int hid_get_feature_report(hid_device* handle, unsigned char* data, size_t length) {
  // A zero length logs report ID 0 without reading the buffer.
  state.getLengths.push_back(length);
  state.getReportIds.push_back(length > 0 ? data[0] : 0);
  const fake_hidapi::Device& device = *handle->device;
  if (!device.featurePayload || length == 0) return fake_hidapi::Fail(device);
  // Byte 0 keeps the report ID; the payload follows it, as much as the buffer holds.
  const std::size_t payload = std::min(device.featurePayload->size(), length - 1);
  std::copy_n(device.featurePayload->begin(), payload, data + 1);
  return static_cast<int>(payload + 1);
}

}  // extern "C"
