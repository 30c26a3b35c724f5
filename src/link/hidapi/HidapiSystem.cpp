#include "hidapi/HidapiSystem.h"

#include <hidapi/hidapi.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <utility>

namespace zarvo {
namespace {

constexpr unsigned short kGenericDesktopPage = 0x01;
constexpr unsigned short kKeyboardUsage = 0x06;
constexpr std::size_t kStringBufferUnits = 256;

class HidapiDevice final : public HidDevice {
 public:
  explicit HidapiDevice(hid_device* device) : device_(device) {}
  ~HidapiDevice() override { hid_close(device_); }
  HidapiDevice(const HidapiDevice&) = delete;
  HidapiDevice& operator=(const HidapiDevice&) = delete;

  std::optional<std::u16string> ManufacturerString() override { return StringOf(&hid_get_manufacturer_string); }
  std::optional<std::u16string> ProductString() override { return StringOf(&hid_get_product_string); }
  // Names a keyboard's backups; the device node (hidraw3) changes with every re-plug, the serial number does not.
  std::optional<std::u16string> SerialNumberString() override { return StringOf(&hid_get_serial_number_string); }

  std::optional<HidAttributes> Attributes() override {
    hid_device_info* info = hid_get_device_info(device_);
    if (!info) {
      RecordError();
      return std::nullopt;
    }
    return HidAttributes{info->vendor_id, info->product_id, info->release_number};
  }

  // A feature report counts only when all of it went through, the report ID byte included: an empty answer is
  // no acknowledgement, and bytes the keyboard never sent would decode as zero nibbles.
  bool SetFeature(const HidReport& report) override {
    return WholeReport(hid_send_feature_report(device_, report.data(), report.size()));
  }

  bool GetFeature(HidReport& report) override {
    // hidraw answers with the report ID in byte 0 and the payload after it, as the keyboard expects to be read;
    // the count it returns is the payload read plus that byte.
    return WholeReport(hid_get_feature_report(device_, report.data(), report.size()));
  }

  int LastError() const override { return lastError_; }

 private:
  void RecordError() { lastError_ = errno != 0 ? errno : EIO; }

  bool WholeReport(int bytesTransferred) {
    if (bytesTransferred == static_cast<int>(kReportSize)) return true;
    if (bytesTransferred < 0) {
      RecordError();
    } else {
      lastError_ = EIO;  // a short report leaves no error number of its own
    }
    return false;
  }

  std::optional<std::u16string> StringOf(int (*get)(hid_device*, wchar_t*, std::size_t)) {
    wchar_t buffer[kStringBufferUnits] = {};
    if (get(device_, buffer, kStringBufferUnits) < 0) {
      RecordError();
      return std::nullopt;
    }
    std::u16string text;
    for (std::size_t i = 0; i < kStringBufferUnits && buffer[i] != 0; ++i) {
      text.push_back(static_cast<char16_t>(buffer[i]));
    }
    return text;
  }

  hid_device* device_;
  int lastError_ = 0;
};

std::u16string Utf16Of(const wchar_t* text) {
  std::u16string units;
  for (std::size_t i = 0; i < kStringBufferUnits && text[i] != 0; ++i) units.push_back(static_cast<char16_t>(text[i]));
  return units;
}

bool IsPlainFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISCHR(info.st_mode);
}

bool InClass(const hid_device_info& info, HidInterfaceClass interfaceClass) {
  return interfaceClass == HidInterfaceClass::Hid ||
         (info.usage_page == kGenericDesktopPage && info.usage == kKeyboardUsage);
}

// Out of line: inlined into the loop above, GCC 12 at -O2 takes the product string's assignment into the fresh
// lookup for a read of uninitialised memory.
[[gnu::noinline]] InterfaceLookup ListedLookup(const HidrawEntry& entry) {
  InterfaceLookup lookup{InterfaceLookupStatus::Found, entry.node, 0, entry.serialNumber};
  lookup.listedVendorId = entry.vendorId;
  lookup.listedProductId = entry.productId;
  lookup.listedProduct = entry.product;
  return lookup;
}

}  // namespace

HidapiSystem::HidapiSystem(HidrawRoots roots)
    : initialized_(hid_init() == 0), roots_(std::move(roots)), nodes_(roots_.sysfs) {}

HidapiSystem::~HidapiSystem() {
  if (initialized_) hid_exit();
}

InterfaceLookup HidapiSystem::ListedInterfaceAt(HidInterfaceClass interfaceClass, int index) const {
  int position = 0;
  for (const HidrawEntry& entry : ListHidrawNodes(roots_)) {
    const bool keyboard = entry.usagePage == kGenericDesktopPage && entry.usage == kKeyboardUsage;
    if (interfaceClass == HidInterfaceClass::Keyboard && !keyboard) continue;
    if (position++ != index) continue;
    return ListedLookup(entry);
  }
  return {InterfaceLookupStatus::EnumerationFailed, {}, kErrorNoMoreItems};
}

InterfaceLookup HidapiSystem::InterfaceAt(HidInterfaceClass interfaceClass, int index) {
  if (!initialized_) return {InterfaceLookupStatus::ListFailed, {}, EIO};
  if (!roots_.IsSystems()) return ListedInterfaceAt(interfaceClass, index);
  hid_device_info* list = hid_enumerate(0, 0);
  InterfaceLookup lookup{InterfaceLookupStatus::EnumerationFailed, {}, kErrorNoMoreItems};
  int position = 0;
  for (hid_device_info* info = list; info; info = info->next) {
    if (!InClass(*info, interfaceClass)) continue;
    if (position++ != index) continue;
    if (info->path) {
      lookup = {InterfaceLookupStatus::Found, info->path, 0};
      if (info->serial_number) lookup.serialNumber = Utf16Of(info->serial_number);
      // hidapi reads these from sysfs without opening the node, so they are known for a node we may not open.
      lookup.listedVendorId = info->vendor_id;
      lookup.listedProductId = info->product_id;
      if (info->product_string) lookup.listedProduct = Utf16Of(info->product_string);
    } else {
      lookup = {InterfaceLookupStatus::DetailFailed, {}, EIO};
    }
    break;
  }
  hid_free_enumeration(list);
  return lookup;
}

std::unique_ptr<HidDevice> HidapiSystem::Open(const std::string& path) {
  if (!initialized_) return nullptr;
  // hidapi's hidraw backend crashes on a path that is a file but no device (a mistyped --device); only device
  // nodes, and paths that do not exist (its own refusal), reach it.
  if (IsPlainFile(path)) return nullptr;
  hid_device* device = hid_open_path(path.c_str());
  if (!device) return nullptr;
  return std::make_unique<HidapiDevice>(device);
}

int HidapiSystem::OpenError(const std::string& path) {
  // hidapi keeps no error number of a failed open; opening the node as hidapi does tells why.
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return IsPlainFile(path) ? ENODEV : 0;
}

}  // namespace zarvo
