// The hidraw nodes of one keyboard, against a sysfs tree of the test's own, and the lock on them across processes.
#include "locks/HidrawNodes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

// sysfs as the kernel lays it out for two keyboards: the first with two HID interfaces (hidraw3 and hidraw4 on
// interfaces 1-1:1.0 and 1-1:1.1 of USB device 1-1), the second with one (hidraw5 on 1-2). The "device nodes" are
// plain files: flock treats them alike.
class HidrawNodesTest : public ::testing::Test {
 protected:
  HidrawNodesTest() {
    fs::create_directories(Dev());
    AddNode("hidraw3", "usb1/1-1", "1-1:1.0", "0003:F055:4B42.0001");
    AddNode("hidraw4", "usb1/1-1", "1-1:1.1", "0003:F055:4B42.0002");
    AddNode("hidraw5", "usb1/1-2", "1-2:1.0", "0003:F055:4B42.0003");
  }

  std::string Sys() const { return root_ + "/sys"; }
  std::string Dev() const { return root_ + "/dev"; }
  std::string Node(const std::string& name) const { return Dev() + "/" + name; }

  void AddNode(const std::string& name, const std::string& usbDevice, const std::string& interface,
               const std::string& hidDevice) {
    const fs::path device = fs::path(Sys()) / "devices/pci0000:00" / usbDevice;
    const fs::path hid = device / interface / hidDevice;
    fs::create_directories(hid / "hidraw" / name);
    std::ofstream(device / interface / "bInterfaceNumber") << interface.back() << '\n';
    const fs::path classEntry = fs::path(Sys()) / "class/hidraw" / name;
    fs::create_directories(classEntry.parent_path());
    fs::create_directory_symlink(hid / "hidraw" / name, classEntry);
    fs::create_directory_symlink(hid, hid / "hidraw" / name / "device");
    std::ofstream(Node(name)) << "";
  }

  testing::TempFolder folder_{"zarvo-hidraw"};
  const std::string root_ = folder_.Path();
};

TEST_F(HidrawNodesTest, TheNodesOfOneKeyboardAreOneDevice) {
  const HidrawNodes nodes(Sys());
  EXPECT_EQ(nodes.PhysicalDevice(Node("hidraw3")), nodes.PhysicalDevice(Node("hidraw4")));
  EXPECT_NE(nodes.PhysicalDevice(Node("hidraw3")), nodes.PhysicalDevice(Node("hidraw5")));
  EXPECT_EQ(nodes.NodesOfDevice(Node("hidraw4")), (std::vector<std::string>{Node("hidraw3"), Node("hidraw4")}));
  EXPECT_EQ(nodes.NodesOfDevice(Node("hidraw5")), std::vector<std::string>{Node("hidraw5")});
  // A node that sysfs does not know is a keyboard of its own.
  EXPECT_EQ(nodes.PhysicalDevice(Node("hidraw9")), Node("hidraw9"));
  EXPECT_EQ(nodes.NodesOfDevice(Node("hidraw9")), std::vector<std::string>{Node("hidraw9")});
}

// The lock is the system's: another process that holds any node of the keyboard keeps this one out, and the
// keyboard is free again once that process has ended, however it ended.
TEST_F(HidrawNodesTest, AKeyboardHeldByAnotherProcessOnAnyOfItsNodesIsBusy) {
  const HidrawNodes nodes(Sys());
  int ready[2];
  int finish[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(finish), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const HoldResult held = nodes.Hold(Node("hidraw4"));
    const char state = held.status == HoldStatus::Held && held.hold ? 'h' : 'x';
    if (::write(ready[1], &state, 1) != 1) std::_Exit(1);
    char done = 0;
    if (::read(finish[0], &done, 1) < 0) std::_Exit(1);
    std::_Exit(0);  // the lock goes with the process, without anyone giving it up
  }
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ASSERT_EQ(state, 'h');
  EXPECT_EQ(nodes.Hold(Node("hidraw3")).status, HoldStatus::Busy);
  EXPECT_EQ(nodes.Hold(Node("hidraw4")).status, HoldStatus::Busy);
  // Another keyboard is not held up.
  EXPECT_EQ(nodes.Hold(Node("hidraw5")).status, HoldStatus::Held);
  ASSERT_EQ(::write(finish[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const HoldResult after = nodes.Hold(Node("hidraw3"));
  EXPECT_EQ(after.status, HoldStatus::Held);
  EXPECT_NE(after.hold, nullptr);
  for (const int fd : {ready[0], ready[1], finish[0], finish[1]}) ::close(fd);
}

// Two holds in one process are two opens of the node: the second is refused as another process's would be.
TEST_F(HidrawNodesTest, ASecondHoldInTheSameProcessIsBusyUntilTheFirstGoes) {
  const HidrawNodes nodes(Sys());
  HoldResult first = nodes.Hold(Node("hidraw3"));
  ASSERT_EQ(first.status, HoldStatus::Held);
  EXPECT_EQ(nodes.Hold(Node("hidraw4")).status, HoldStatus::Busy);
  first.hold.reset();
  EXPECT_EQ(nodes.Hold(Node("hidraw4")).status, HoldStatus::Held);
}

}  // namespace
}  // namespace zarvo
