// The socket backends against a service that has stopped answering (as `kill -STOP` on zarvo-kbsim leaves it):
// its listen socket is still there, connections pile up in its queue and nothing is ever read or answered. Every
// request must still come back, with the message the user gets for an unreachable driver or a missing keyboard.
// The backends get a short time-out here so that the real waits stay small.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KeyboardSimulator.h"
#include "SimulatorServer.h"
#include "doubles/VirtualClock.h"
#include "protocol/KeyboardLink.h"
#include "protocol/LinkMessages.h"
#include "protocol/PosixPlatform.h"
#include "protocol/SteadyClock.h"
#include "protocol/UsbIdentity.h"
#include "sockets/SocketHidSystem.h"
#include "sockets/UnixSocketPortDriver.h"
#include "TempFolder.h"

namespace zarvo {
namespace {

constexpr int kShortTimeoutMs = 100;
constexpr int kWindowsXp = 5;

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// A listen socket that never accepts. Its queue takes one connection before it is full.
class StuckService {
 public:
  explicit StuckService(const std::string& path) : path_(path) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 0), 0);
  }
  ~StuckService() {
    Release();
    for (int fd : queued_) ::close(fd);
  }

  // Connects until the kernel refuses more: from then on a blocking connect would wait for room.
  void FillQueue() {
    const sockaddr_un address = AddressOf(path_);
    for (int i = 0; i < 64; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        ASSERT_EQ(error, EAGAIN) << std::strerror(error);
        return;
      }
      queued_.push_back(fd);
    }
    FAIL() << "the listen queue never filled";
  }

  // Closing the listener ends every wait on it; used only to end a test whose call hung.
  void Release() {
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    ::unlink(path_.c_str());
  }

 private:
  std::string path_;
  int listener_ = -1;
  std::vector<int> queued_;
};

// Runs `call` on its own thread. A call that has not returned long after the backends' time-out counts as hung:
// the test fails and `unblock` frees the thread instead of leaving the whole run waiting.
template <typename Result>
Result ReturnsOrFails(std::function<Result()> call, const std::function<void()>& unblock) {
  auto result = std::async(std::launch::async, std::move(call));
  if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the call did not return; a socket wait is unbounded";
    unblock();
  }
  return result.get();
}

struct Messages {
  std::vector<std::string> shown;
  TransferCallbacks Callbacks() {
    TransferCallbacks callbacks;
    callbacks.message = [this](std::string_view text) { shown.emplace_back(text); };
    return callbacks;
  }
};

KeyboardImage SoundImage() {
  KeyboardImage image{};
  ResetImage(image, 2013);
  return image;
}

class StuckServiceTest : public ::testing::Test {
 protected:
  // A link whose two backends both lead to `path`.
  struct Link {
    explicit Link(const std::string& path)
        : hid(path, kShortTimeoutMs), driver(path, kShortTimeoutMs), link({clock, hid, driver, platform}) {}
    VirtualClock clock;
    SocketHidSystem hid;
    UnixSocketPortDriver driver;
    PosixPlatform platform;
    KeyboardLink link;
  };

  testing::TempFolder folder{"zarvo-stuck-service"};
  const std::string path = folder / "service";
};

TEST_F(StuckServiceTest, Ps2LinkGivesTheDriverMessagesWhetherOrNotTheQueueHasRoom) {
  struct Case {
    const char* name;
    bool fullQueue;
    KBDriverOpenResult open;
  };
  const Case cases[] = {
      // The connection waits in the queue, so the driver counts as opened; the request then gets no answer.
      {"room in the queue", false, KBDriverOpenResult::Opened},
      {"queue full", true, KBDriverOpenResult::DriverUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StuckService service(path);
    if (c.fullQueue) service.FillQueue();
    Link link(path);
    const auto unblock = [&service] { service.Release(); };
    EXPECT_EQ(ReturnsOrFails<KBDriverOpenResult>([&] { return link.link.ChoosePs2(); }, unblock), c.open);
    if (c.open != KBDriverOpenResult::Opened) continue;
    // The first read leaves its connection queued, so the queue is full for every later request.
    for (int attempt = 0; attempt < 3; ++attempt) {
      SCOPED_TRACE(attempt);
      Messages read;
      Messages written;
      KeyboardImage image{};
      const TransferResult readResult = ReturnsOrFails<TransferResult>(
          [&] { return link.link.Read(image, 2013, read.Callbacks()); }, unblock);
      EXPECT_EQ(readResult.status, TransferStatus::DriverUnreachable);
      EXPECT_EQ(read.shown, std::vector<std::string>{std::string(kReadDriverUnreachableMessage)});
      const ImageAssembler assemble = [](KeyboardImage& transferImage) {
        transferImage = SoundImage();
        return true;
      };
      const TransferResult writeResult = ReturnsOrFails<TransferResult>(
          [&] { return link.link.Write(assemble, written.Callbacks()); }, unblock);
      EXPECT_EQ(writeResult.status, TransferStatus::DriverUnreachable);
      EXPECT_EQ(written.shown, std::vector<std::string>{std::string(kWriteDriverUnreachableMessage)});
    }
  }
}

TEST_F(StuckServiceTest, UsbLinkFindsNoKeyboardWhetherOrNotTheQueueHasRoom) {
  for (const bool fullQueue : {false, true}) {
    SCOPED_TRACE(fullQueue ? "queue full" : "room in the queue");
    StuckService service(path);
    if (fullQueue) service.FillQueue();
    Link link(path);
    const auto unblock = [&service] { service.Release(); };
    EXPECT_FALSE(ReturnsOrFails<bool>([&] { return link.link.ChooseUsb(kWindowsXp); }, unblock));
    Messages read;
    KeyboardImage image{};
    EXPECT_EQ(ReturnsOrFails<TransferResult>([&] { return link.link.Read(image, 2013, read.Callbacks()); }, unblock)
                  .status,
              TransferStatus::NoUsbKeyboard);
    EXPECT_EQ(read.shown, std::vector<std::string>{std::string(kNoUsbKeyboardMessage)});
  }
}

// The simulator answers the search and then stops serving with its sockets still open: the device that was found
// cannot be opened any more, and a device that was already open gets no answers.
TEST_F(StuckServiceTest, SimulatorThatStopsServingAfterTheSearch) {
  SteadyClock serverClock;
  SimulatorIdentity identity{kUsbVendorId, kUsbProductId, 0x0100, u"Test maker", std::u16string(u"TQ480U")};
  KeyboardSimulator keyboard{serverClock, identity, SimulatorFaults{}, SimulatorTiming{0, 0}};
  SimulatorServer server(keyboard);
  ASSERT_TRUE(server.ListenHid(path));
  std::atomic<bool> serving{true};
  std::thread thread([&] { server.Run([&] { return serving.load(); }, 10); });
  Link link(path);
  const bool found = link.link.ChooseUsb(kWindowsXp);
  std::unique_ptr<CUSBport> openDevice;
  SocketHidSystem hid(path, kShortTimeoutMs);
  VirtualClock clock;
  openDevice = std::make_unique<CUSBport>(hid, clock);
  openDevice->SetExpectedDevice(std::string(kUsbProductName), kUsbVendorId, kUsbProductId);
  const bool foundAgain = openDevice->FindHIDDevice();
  const bool opened = foundAgain && openDevice->OpenHIDDevice();
  serving = false;
  thread.join();
  ASSERT_TRUE(found);
  ASSERT_TRUE(opened);

  const auto unblock = [&server] { server.Shutdown(); };
  EXPECT_FALSE(ReturnsOrFails<bool>([&] { return openDevice->GetHIDBlockData(0); }, unblock));
  for (int attempt = 0; attempt < 10; ++attempt) {  // one more than the simulator's queue takes
    SCOPED_TRACE(attempt);
    Messages read;
    KeyboardImage image{};
    EXPECT_EQ(ReturnsOrFails<TransferResult>([&] { return link.link.Read(image, 2013, read.Callbacks()); }, unblock)
                  .status,
              TransferStatus::NoUsbKeyboard);
    EXPECT_EQ(read.shown, std::vector<std::string>{std::string(kNoUsbKeyboardMessage)});
  }
}

}  // namespace
}  // namespace zarvo
