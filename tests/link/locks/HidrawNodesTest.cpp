// The hidraw nodes of one keyboard, against a sysfs tree of the test's own, and the lock on them across processes.
#include "locks/HidrawNodes.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "locks/OpenFileHolders.h"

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

// A process that has a node open without taking the lock: named, with its pid, for every node of that keyboard.
class HeldOpenByChild {
 public:
  explicit HeldOpenByChild(const std::string& path) {
    if (::pipe(ready_) != 0 || ::pipe(finish_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_NAME, "kb-holder", 0, 0, 0);
      const int fd = ::open(path.c_str(), O_RDONLY);
      const char state = fd >= 0 ? 'o' : 'x';
      if (::write(ready_[1], &state, 1) != 1) std::_Exit(1);
      char done = 0;
      if (::read(finish_[0], &done, 1) < 0) std::_Exit(1);
      std::_Exit(0);
    }
    char state = 0;
    opened_ = pid_ > 0 && ::read(ready_[0], &state, 1) == 1 && state == 'o';
  }
  ~HeldOpenByChild() { End(); }
  HeldOpenByChild(const HeldOpenByChild&) = delete;
  HeldOpenByChild& operator=(const HeldOpenByChild&) = delete;

  void End() {
    if (pid_ <= 0) return;
    if (::write(finish_[1], "x", 1) != 1) ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    for (const int fd : {ready_[0], ready_[1], finish_[0], finish_[1]}) ::close(fd);
  }
  bool Opened() const { return opened_; }
  std::string Named() const { return "kb-holder (pid " + std::to_string(pid_) + ")"; }

 private:
  int ready_[2] = {-1, -1};
  int finish_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool opened_ = false;
};

TEST_F(HidrawNodesTest, AProgramThatHasANodeOpenWithoutTheLockIsNamedAndRefused) {
  const HidrawNodes nodes(Sys());
  HeldOpenByChild holder(Node("hidraw4"));
  ASSERT_TRUE(holder.Opened());
  struct Case {
    const char* node;
    bool refused;
  };
  for (const Case& c : {Case{"hidraw3", true}, Case{"hidraw4", true}, Case{"hidraw5", false}}) {
    SCOPED_TRACE(c.node);
    const HoldResult hold = nodes.Hold(Node(c.node));
    EXPECT_EQ(hold.status, c.refused ? HoldStatus::Busy : HoldStatus::Held);
    EXPECT_EQ(hold.holder, c.refused ? holder.Named() : "");
    EXPECT_EQ(hold.hold == nullptr, c.refused) << "a refused hold keeps nothing locked";
    EXPECT_EQ(nodes.OtherHolder(Node(c.node)), c.refused ? std::optional<std::string>(holder.Named()) : std::nullopt);
  }
  holder.End();
  EXPECT_EQ(nodes.Hold(Node("hidraw3")).status, HoldStatus::Held);
}

TEST_F(HidrawNodesTest, ThisProcesssOwnOpenFilesAreNoOtherHolder) {
  const int fd = ::open(Node("hidraw3").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(FindOtherHolder({Node("hidraw3")}), std::nullopt);
  EXPECT_EQ(HidrawNodes(Sys()).Hold(Node("hidraw3")).status, HoldStatus::Held);
  ::close(fd);
}

TEST_F(HidrawNodesTest, AHolderIsFoundByTheFileNotByTheName) {
  HeldOpenByChild holder(Node("hidraw5"));
  ASSERT_TRUE(holder.Opened());
  fs::create_symlink(Node("hidraw5"), Dev() + "/keyboard");
  struct Case {
    std::vector<std::string> paths;
    bool found;
  };
  const Case cases[] = {
      {{Node("hidraw5")}, true},
      {{Dev() + "/keyboard"}, true},  // a link to the node, as udev makes them
      {{Node("hidraw3"), Node("hidraw5")}, true},
      {{Node("hidraw3")}, false},
      {{Dev() + "/missing"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    const std::optional<FileHolder> found = FindOtherHolder(c.paths);
    EXPECT_EQ(found.has_value(), c.found) << (c.paths.empty() ? "none" : c.paths.front());
    if (found) {
      EXPECT_EQ(found->Describe(), holder.Named());
    }
  }
}

}  // namespace
}  // namespace zarvo
