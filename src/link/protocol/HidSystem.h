#pragma once
// What the USB link needs of the system's HID stack: walk the device interfaces of a class, open one by its path,
// and talk to the open device with strings, attributes and 9-byte feature reports.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "protocol/KeyboardHold.h"
#include "protocol/TransferProtocol.h"

namespace zarvo {

enum class HidInterfaceClass {
  Hid,       // every HID device interface
  Keyboard,  // keyboard interfaces only; the search variant for 32-bit programs on 64-bit XP
};

struct InterfaceClassGuid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::array<std::uint8_t, 8> data4;
};
inline constexpr InterfaceClassGuid kHidInterfaceGuid{
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
inline constexpr InterfaceClassGuid kKeyboardInterfaceGuid{
    0x884B96C3, 0x56EF, 0x11D1, {0xBC, 0x8C, 0x00, 0xA0, 0xC9, 0x14, 0x05, 0xDD}};

// The enumeration error that means "there is no interface at this index or after it".
inline constexpr int kErrorNoMoreItems = 259;

enum class InterfaceLookupStatus {
  Found,
  ListFailed,         // the list of present interfaces could not be built
  EnumerationFailed,  // no interface at this index; `errorCode` tells why
  DetailFailed,       // the interface exists but its path could not be fetched
};

struct InterfaceLookup {
  InterfaceLookup() = default;
  // Backends say what they know; the serial number is optional so that a list without one needs no word for it.
  InterfaceLookup(InterfaceLookupStatus lookupStatus, std::string interfacePath = {}, int error = 0,
                  std::optional<std::u16string> serial = std::nullopt)
      : status(lookupStatus), path(std::move(interfacePath)), errorCode(error), serialNumber(std::move(serial)) {}

  InterfaceLookupStatus status = InterfaceLookupStatus::ListFailed;
  std::string path;
  int errorCode = 0;
  // The device's serial number string as the system's device list gives it (hidapi, the Windows setup API), so a
  // keyboard list need not open the device to ask; nullopt when the list has none, and then the open device is asked.
  std::optional<std::u16string> serialNumber;
  // The ids and product string as the device list gives them, without opening the device: a keyboard this user may
  // not open is still known for what it is. nullopt where the list has none.
  std::optional<std::uint16_t> listedVendorId;
  std::optional<std::uint16_t> listedProductId;
  std::optional<std::u16string> listedProduct;
};

struct HidAttributes {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t versionNumber = 0;
};

class HidDevice {
 public:
  virtual ~HidDevice() = default;
  // Device strings as UTF-16 code units; nullopt when the device does not give them.
  virtual std::optional<std::u16string> ManufacturerString() = 0;
  virtual std::optional<std::u16string> ProductString() = 0;
  // Tells keyboards of one kind apart (backup file names); a device that has none gives nullopt.
  virtual std::optional<std::u16string> SerialNumberString() { return std::nullopt; }
  virtual std::optional<HidAttributes> Attributes() = 0;
  virtual bool SetFeature(const HidReport& report) = 0;
  // `report[0]` holds the report ID on entry.
  virtual bool GetFeature(HidReport& report) = 0;
  // The system's error number of the last failed call, for diagnostics only.
  virtual int LastError() const = 0;
};

class HidSystem {
 public:
  virtual ~HidSystem() = default;
  virtual InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) = 0;
  // nullptr when the path cannot be opened.
  virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;
  // Why `path` cannot be opened, as the system's error number (EACCES for a node this user may not open); 0 where
  // the system cannot tell.
  virtual int OpenError(const std::string& path) {
    static_cast<void>(path);
    return 0;
  }
  // Holds the keyboard at `path` (every interface of it) against other transfers; a system that cannot share a
  // device between programs takes nothing.
  virtual HoldResult Hold(const std::string& path) {
    static_cast<void>(path);
    return {};
  }
  // The keyboard behind an interface path: one keyboard can show as several interfaces (hidraw gives a node per
  // HID interface) and must get one worker only. The path itself where the system does not tell.
  virtual std::string PhysicalDevice(const std::string& path) { return path; }
};

}  // namespace zarvo
