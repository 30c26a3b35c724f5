#include "CKbPS2.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zarvo {
namespace {

// The compatible id Windows gives the standard 101/102-key PS/2 keyboard. ACPI lists its own form of the id
// ("ACPI\PNP0303") first on many machines, so every string of the list is looked at, and only a string that
// starts with this one counts.
constexpr std::string_view kPs2KeyboardId = "*PNP0303";

}  // namespace

int CKbPS2::FindPS2Keyboard() {
  const std::unique_ptr<KeyboardDeviceList> devices = system_.OpenKeyboardDevices();
  if (!devices) return 1;
  // One buffer serves every device; it only grows, to the size the system asks for.
  std::vector<char> buffer;
  for (std::uint32_t index = 0; devices->SelectDevice(index); ++index) {
    PropertyRead read{};
    for (;;) {
      read = devices->ReadHardwareIds(buffer.empty() ? nullptr : buffer.data(),
                                      static_cast<std::uint32_t>(buffer.size()));
      if (read.succeeded || read.error != kErrorInsufficientBuffer) break;
      // A system that asks for no more than it already has would keep this loop going for ever.
      if (read.requiredSize <= buffer.size()) return 1;
      buffer.assign(read.requiredSize, '\0');
    }
    if (!read.succeeded) {
      if (read.error == kErrorInvalidData) continue;  // a device without hardware ids
      return 1;
    }
    // The strings run up to the empty one, and never past the bytes the system says it stored.
    const std::size_t stored = std::min<std::size_t>(read.requiredSize, buffer.size());
    std::size_t position = 0;
    while (position < stored && buffer[position] != '\0') {
      const char* start = buffer.data() + position;
      const char* end = buffer.data() + stored;
      const std::size_t length = static_cast<std::size_t>(std::find(start, end, '\0') - start);
      const std::string_view id(start, length);
      if (id.substr(0, kPs2KeyboardId.size()) == kPs2KeyboardId) {
        hardwareId_ = std::string(id);
        return 0;
      }
      position += length + 1;
    }
  }
  return 1;
}

int CKbPS2::UpdatePS2Driver() {
  if (FindPS2Keyboard() != 0) return kInstallNoPs2Keyboard;
  const DriverUpdateResult update =
      system_.UpdateDriver(hardwareId_, setupInfPath_, kInstallFlagForce);
  if (update.succeeded) return kInstallDone;
  lastError_ = update.lastError;
  if (update.lastError == kErrorInWow64) return kInstallUnderWow64;
  if (update.lastError == kErrorAccessDenied) return kInstallAccessDenied;
  return kInstallFailed;
}

}  // namespace zarvo
