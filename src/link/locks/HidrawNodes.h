#pragma once
// The hidraw nodes of one keyboard, found through sysfs. A keyboard with several HID interfaces has a node for
// each (hidraw3, hidraw4), and every one of them reaches the same memory: they must count as one keyboard, for the
// list of keyboards and for the lock that keeps two transfers apart.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/KeyboardHold.h"

namespace zarvo {

class HidrawNodes {
 public:
  // `sysfsRoot` is where sysfs is mounted ("/sys"), `procRoot` where proc is ("/proc"); tests give trees of their own.
  explicit HidrawNodes(std::string sysfsRoot = "/sys", std::string procRoot = "/proc")
      : sysfsRoot_(std::move(sysfsRoot)), procRoot_(std::move(procRoot)) {}

  // The USB device a node belongs to (the HID device's parent, above its USB interface); the node's path itself
  // where sysfs does not tell, so an unknown node is a keyboard of its own.
  std::string PhysicalDevice(const std::string& nodePath) const;
  // Every node of that device, sorted, the node given among them; the node alone where sysfs does not tell.
  std::vector<std::string> NodesOfDevice(const std::string& nodePath) const;
  // flock on every node of the device, without waiting (FileLocks.h); refused, naming the program, when another
  // process has any of them open (a program that takes no lock still mixes its reports with ours).
  HoldResult Hold(const std::string& nodePath) const;
  // "NAME (pid N)" of another process that has a node of the device open, where this user may see it.
  std::optional<std::string> OtherHolder(const std::string& nodePath) const;

 private:
  std::string sysfsRoot_;
  std::string procRoot_;
};

}  // namespace zarvo
