#include "locks/HidrawNodes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "locks/FileLocks.h"
#include "locks/OpenFileHolders.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

std::string HidrawNodes::PhysicalDevice(const std::string& nodePath) const {
  const std::string name = NameOf(nodePath);
  if (name.rfind("hidraw", 0) != 0) return nodePath;
  std::error_code error;
  // class/hidraw/hidrawN/device is the HID device (0003:VVVV:PPPP.NNNN); above it the USB interface, whose
  // parent is the USB device that all of the keyboard's interfaces share.
  const fs::path hidDevice = fs::canonical(fs::path(sysfsRoot_) / "class" / "hidraw" / name / "device", error);
  if (error) return nodePath;
  fs::path device = hidDevice.parent_path();
  if (fs::exists(device / "bInterfaceNumber", error)) device = device.parent_path();
  return device.string();
}

std::vector<std::string> HidrawNodes::NodesOfDevice(const std::string& nodePath) const {
  const std::string device = PhysicalDevice(nodePath);
  if (device == nodePath) return {nodePath};
  const fs::path folder = fs::path(nodePath).parent_path();
  std::vector<std::string> nodes{nodePath};
  std::error_code error;
  for (fs::directory_iterator it(fs::path(sysfsRoot_) / "class" / "hidraw", error), end; !error && it != end;
       it.increment(error)) {
    const std::string sibling = (folder / it->path().filename()).string();
    if (sibling != nodePath && PhysicalDevice(sibling) == device) nodes.push_back(sibling);
  }
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

HoldResult HidrawNodes::Hold(const std::string& nodePath) const {
  const std::vector<std::string> nodes = NodesOfDevice(nodePath);
  HoldResult result = LockFiles(nodes, UnopenableLock::PassOver);
  if (result.status != HoldStatus::Held) return result;
  // Taken after the lock, so a program of ours that starts meanwhile finds the lock and one that ran before shows
  // here; the hold goes again when another program has the keyboard open.
  if (const std::optional<FileHolder> holder = FindOtherHolder(nodes, procRoot_)) {
    return {HoldStatus::Busy, nullptr, holder->Describe()};
  }
  return result;
}

std::optional<std::string> HidrawNodes::OtherHolder(const std::string& nodePath) const {
  const std::optional<FileHolder> holder = FindOtherHolder(NodesOfDevice(nodePath), procRoot_);
  if (!holder) return std::nullopt;
  return holder->Describe();
}

}  // namespace zarvo
