// The server on real Unix sockets, reached through the link's own socket backends. The keyboard's busy times are
// set to zero here, so nothing has to wait.
#include "SimulatorServer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "doubles/VirtualClock.h"
#include "protocol/CKBIO.h"
#include "protocol/CUSBport.h"
#include "protocol/PosixPlatform.h"
#include "protocol/SteadyClock.h"
#include "rollout/UsbKeyboardList.h"
#include "sockets/PortServiceWire.h"
#include "sockets/SocketHidSystem.h"
#include "sockets/UnixSocketPortDriver.h"
#include "TempFolder.h"

namespace zarvo {
namespace {

constexpr std::uint16_t kVendor = 0x1234;
constexpr std::uint16_t kProduct = 0x5678;

bool Exists(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0;
}

class SimulatorServerTest : public ::testing::Test {
 protected:
  ~SimulatorServerTest() override { Stop(); }

  // Serves in its own thread; the test touches the simulator only after Stop().
  void Serve(bool doubleReplies = false) {
    server = std::make_unique<SimulatorServer>(keyboard);
    server->DoubleReplies(doubleReplies);
    ASSERT_TRUE(server->ListenHid(hidPath));
    ASSERT_TRUE(server->ListenKbport(kbportPath));
    running = true;
    thread = std::thread([this] { server->Run([this] { return running.load(); }, 10); });
  }

  void Stop() {
    running = false;
    if (thread.joinable()) thread.join();
    server.reset();
  }

  SteadyClock serverClock;
  SimulatorIdentity identity{kVendor, kProduct, 0x0200, u"Test maker", u"TQ480U-T"};
  KeyboardSimulator keyboard{serverClock, identity, SimulatorFaults{}, SimulatorTiming{0, 0}};
  // Before the server: the folder goes only after its sockets closed.
  testing::TempFolder folder{"zarvo-sim-test"};
  const std::string directory = folder.Path();
  const std::string hidPath = directory + "/hid";
  const std::string kbportPath = directory + "/kbport";
  std::unique_ptr<SimulatorServer> server;
  std::atomic<bool> running{false};
  std::thread thread;
  VirtualClock clientClock;
};

TEST_F(SimulatorServerTest, UsbSideWritesAndReadsAPackageOverTheHidSocket) {
  Serve();
  SocketHidSystem hid(hidPath);
  CUSBport usb(hid, clientClock);
  usb.SetExpectedDevice("TQ480U", kVendor, kProduct);
  ASSERT_TRUE(usb.FindHIDDevice());
  EXPECT_EQ(usb.DevicePath(), hidPath);
  ASSERT_TRUE(usb.OpenHIDDevice());
  for (std::size_t i = 0; i < kPackageSize; ++i) usb.PackageBuffer()[i] = static_cast<std::uint8_t>(0xC0 + i);
  const CheckedPackage written = usb.PackageBuffer();
  ASSERT_TRUE(usb.SetHIDBlockData(12));
  ASSERT_TRUE(usb.GetHIDAck());
  usb.PackageBuffer().fill(0);
  ASSERT_TRUE(usb.GetHIDBlockData(12));
  EXPECT_EQ(usb.PackageBuffer(), written);
  usb.CloseHIDDevice();
  Stop();
  EXPECT_EQ(keyboard.WriteAttempts(12), 1);
}

TEST_F(SimulatorServerTest, OtherIdsAreNotFound) {
  Serve();
  SocketHidSystem hid(hidPath);
  CUSBport usb(hid, clientClock);
  usb.SetExpectedDevice("TQ480U", kVendor, kProduct + 1);
  EXPECT_FALSE(usb.FindHIDDevice());
}

TEST_F(SimulatorServerTest, PortSideAnswersStatusAndPackages) {
  Serve();
  UnixSocketPortDriver driver(kbportPath);
  PosixPlatform platform;
  CKBIO kbio(driver, platform);
  ASSERT_EQ(kbio.OpenKBDriver(), KBDriverOpenResult::Opened);
  EXPECT_EQ(kbio.GetKBStatus(), KBStatus::KeyboardPresent);
  kbio.PackageBuffer().fill(0x42);
  ASSERT_TRUE(kbio.WriteKBBlock(40));
  kbio.PackageBuffer().fill(0);
  ASSERT_TRUE(kbio.ReadKBBlock(40));
  EXPECT_EQ(kbio.PackageBuffer()[31], 0x42);
}

// The port service serves one holder at a time: another client's hold is refused and its requests never reach the
// keyboard. Keyboard 1 is on the USB side too, so a PS/2 hold and a USB hold (its lock file) keep each other out.
TEST_F(SimulatorServerTest, ThePortServiceServesOneHolderAndSharesKeyboardOnesLockWithTheUsbSide) {
  Serve();
  UnixSocketPortDriver first(kbportPath);
  UnixSocketPortDriver second(kbportPath);
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(second.Open());
  const PortBuffer status = BuildPortRequest(PortCommand::Status);
  HoldResult held = first.Hold();
  ASSERT_EQ(held.status, HoldStatus::Held);
  ASSERT_NE(held.hold, nullptr);
  EXPECT_EQ(second.Hold().status, HoldStatus::Busy);
  EXPECT_FALSE(second.Control(status).succeeded);
  EXPECT_TRUE(first.Control(status).succeeded);
  SocketHidSystem hid(hidPath);
  EXPECT_EQ(hid.Hold(hidPath).status, HoldStatus::Busy);

  held.hold.reset();
  EXPECT_TRUE(second.Control(status).succeeded);
  HoldResult usb = hid.Hold(hidPath);
  ASSERT_EQ(usb.status, HoldStatus::Held);
  ASSERT_NE(usb.hold, nullptr);
  EXPECT_EQ(second.Hold().status, HoldStatus::Busy);
  usb.hold.reset();

  // A holder that goes away without a word gives the keyboard up with its connection.
  HoldResult gone = second.Hold();
  ASSERT_EQ(gone.status, HoldStatus::Held);
  second.Close();
  HoldResult next;
  for (int i = 0; i < 200; ++i) {
    next = first.Hold();
    if (next.status == HoldStatus::Held) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(next.status, HoldStatus::Held);
  gone.hold.reset();
  next.hold.reset();
  Stop();
  EXPECT_EQ(keyboard.StatusRequests(), 2);
}

TEST_F(SimulatorServerTest, PortDriverReachesARestartedServiceAndFailsWhileItIsGone) {
  Serve();
  UnixSocketPortDriver driver(kbportPath);
  PosixPlatform platform;
  CKBIO kbio(driver, platform);
  ASSERT_EQ(kbio.OpenKBDriver(), KBDriverOpenResult::Opened);
  Stop();
  EXPECT_FALSE(Exists(kbportPath));  // the server cleans up its sockets
  EXPECT_EQ(kbio.GetKBStatus(), KBStatus::DriverUnreachable);
  Serve();
  EXPECT_EQ(kbio.GetKBStatus(), KBStatus::KeyboardPresent);
}

// After the service restarted, the first request finds the old connection gone: it connects again once and the
// request goes through, instead of failing ("Can't access programmable keyboard!") until the next one.
TEST_F(SimulatorServerTest, APortServiceRestartBetweenTwoReadsCostsNoFailedRequest) {
  keyboard.Memory()[3 * 32] = 0x33;
  keyboard.Memory()[4 * 32] = 0x44;
  Serve();
  UnixSocketPortDriver driver(kbportPath);
  PosixPlatform platform;
  CKBIO kbio(driver, platform);
  ASSERT_EQ(kbio.OpenKBDriver(), KBDriverOpenResult::Opened);
  ASSERT_TRUE(kbio.ReadKBBlock(3));
  EXPECT_EQ(kbio.PackageBuffer()[0], 0x33);
  Stop();
  Serve();
  ASSERT_TRUE(kbio.ReadKBBlock(4));
  EXPECT_EQ(kbio.PackageBuffer()[0], 0x44);
  Stop();
  EXPECT_EQ(keyboard.ReadAttempts(4), 1);
}

// A service that sends each read reply twice: the copy must never pass for the answer to the next request, which
// shifted every package of a read by one.
TEST_F(SimulatorServerTest, AReplySentTwiceIsNeverTakenForTheNextOne) {
  for (int n = 0; n < kPackageCount; ++n) keyboard.Memory()[static_cast<std::size_t>(n) * 32] = static_cast<std::uint8_t>(n + 1);
  Serve(true);
  UnixSocketPortDriver driver(kbportPath);
  PosixPlatform platform;
  CKBIO kbio(driver, platform);
  ASSERT_EQ(kbio.OpenKBDriver(), KBDriverOpenResult::Opened);
  for (std::uint8_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(::testing::Message() << "PS/2 package " << int(n));
    ASSERT_TRUE(kbio.ReadKBBlock(n));
    EXPECT_EQ(kbio.PackageBuffer()[0], n + 1);
    EXPECT_EQ(kbio.GetKBStatus(), KBStatus::KeyboardPresent);
  }
  SocketHidSystem hid(hidPath);
  CUSBport usb(hid, clientClock);
  usb.SetExpectedDevice("TQ480U", kVendor, kProduct);
  ASSERT_TRUE(usb.FindHIDDevice());
  ASSERT_TRUE(usb.OpenHIDDevice());
  for (std::uint8_t n = 10; n < 14; ++n) {
    SCOPED_TRACE(::testing::Message() << "USB package " << int(n));
    usb.PackageBuffer().fill(0);
    ASSERT_TRUE(usb.GetHIDBlockData(n));
    EXPECT_EQ(usb.PackageBuffer()[0], n + 1);
  }
  usb.CloseHIDDevice();
}

// The frames as they travel, written out by hand: request number first on the port wire, after the operation on
// the HID wire, and the reply carries its request's.
TEST_F(SimulatorServerTest, BothWiresCarryTheRequestNumber) {
  PortBuffer input{};
  input[kPortCommandOffset] = 0x02;
  const PortRequestFrame request = EncodePortRequestFrame(0x0A0B0C0D, input);
  EXPECT_EQ((std::vector<std::uint8_t>(request.begin(), request.begin() + 4)),
            (std::vector<std::uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
  EXPECT_EQ(request[4 + 33], 0x02);
  EXPECT_EQ(request.size(), 52u);
  PortReply reply;
  reply.succeeded = true;
  reply.bytesReturned = 6;
  reply.output[0] = 0xFA;
  const PortReplyFrame replyFrame = EncodePortReplyFrame(7, reply);
  EXPECT_EQ((std::vector<std::uint8_t>(replyFrame.begin(), replyFrame.begin() + 10)),
            (std::vector<std::uint8_t>{0x07, 0x00, 0x00, 0x00, 0x01, 0x06, 0x00, 0x00, 0x00, 0xFA}));
  PortReply decoded;
  EXPECT_EQ(DecodePortReplyFrame(replyFrame, decoded), 7u);
  EXPECT_EQ(decoded.bytesReturned, 6u);

  Serve();
  auto socket = UnixSocket::Connect(hidPath, 2000);
  ASSERT_TRUE(socket.has_value());
  // Present (1), request number 0x5C, one payload byte: keyboard 1.
  ASSERT_TRUE(socket->SendAll(std::vector<std::uint8_t>{0x01, 0x5C, 0x01, 0x01}));
  std::uint8_t answer[3] = {};
  ASSERT_TRUE(socket->ReceiveAll(answer));
  EXPECT_EQ((std::vector<std::uint8_t>(answer, answer + 3)), (std::vector<std::uint8_t>{0x01, 0x5C, 0x00}));
}

// Out of file descriptors, a waiting connection kept the listener readable: the server spun and answered nobody.
// Now it takes the connection and closes it, and serves again once descriptors are free.
TEST_F(SimulatorServerTest, AtItsDescriptorLimitTheServerRefusesNewClientsAndKeepsServing) {
  Serve();
  auto refused = UnixSocket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  ASSERT_TRUE(refused.IsOpen());
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  std::vector<int> fillers;
  rlimit low = saved;
  low.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) fillers.push_back(fd);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, hidPath.c_str(), hidPath.size() + 1);
  ASSERT_EQ(::connect(refused.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  refused.SetTimeout(3000);
  std::uint8_t byte = 0;
  errno = 0;
  EXPECT_FALSE(refused.ReceiveAll({&byte, 1}));
  EXPECT_EQ(errno, ECONNRESET);  // closed by the server, not left waiting until the time-out
  for (const int fd : fillers) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  SocketHidSystem hid(hidPath);
  CUSBport usb(hid, clientClock);
  usb.SetExpectedDevice("TQ480U", kVendor, kProduct);
  EXPECT_TRUE(usb.FindHIDDevice());
}

TEST_F(SimulatorServerTest, NoServiceMeansTheDriverCannotBeOpened) {
  UnixSocketPortDriver driver(kbportPath);
  PosixPlatform platform;
  CKBIO kbio(driver, platform);
  EXPECT_EQ(kbio.OpenKBDriver(), KBDriverOpenResult::DriverUnavailable);
  SocketHidSystem hid(hidPath);
  CUSBport usb(hid, clientClock);
  usb.SetExpectedDevice("TQ480U", kVendor, kProduct);
  EXPECT_FALSE(usb.FindHIDDevice());
}

TEST_F(SimulatorServerTest, StaleSocketIsReplacedButOtherFilesAreLeftAlone) {
  Serve();
  Stop();
  // A socket file left behind by a killed server: bound once, nobody listening any more.
  {
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stale, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, hidPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    SimulatorServer next(keyboard);
    EXPECT_TRUE(next.ListenHid(hidPath));
    // One that is still served is another simulator's: refused, and it stays where it is when the refused one ends.
    {
      SimulatorServer second(keyboard);
      errno = 0;
      EXPECT_FALSE(second.ListenHid(hidPath));
      EXPECT_EQ(errno, EADDRINUSE);
    }
    EXPECT_TRUE(Exists(hidPath));
    EXPECT_TRUE(UnixSocket::Connect(hidPath, 1000).has_value());
  }
  EXPECT_FALSE(Exists(hidPath));
  const std::string other = directory + "/other";
  std::ofstream(other) << "keep me";
  SimulatorServer server(keyboard);
  EXPECT_FALSE(server.ListenKbport(other));
  EXPECT_TRUE(Exists(other));
}

// A bench of keyboards behind the one HID socket: each its own path, serial number and memory.
TEST(SimulatorServerBenchTest, KeyboardsBehindOneSocketAreListedAndKeptApart) {
  testing::TempFolder folder{"zarvo-sim-test"};
  const std::string hidPath = folder / "hid";
  SteadyClock serverClock;
  std::vector<std::unique_ptr<KeyboardSimulator>> keyboards;
  std::vector<KeyboardSimulator*> served;
  for (int number = 1; number <= 3; ++number) {
    SimulatorIdentity identity{kVendor, kProduct, 0x0200, u"Test maker", u"TQ480U-T"};
    keyboards.push_back(std::make_unique<KeyboardSimulator>(serverClock, identity, SimulatorFaults{},
                                                            SimulatorTiming{0, 0}));
    keyboards.back()->SetSerialNumber(u"S" + std::u16string(1, static_cast<char16_t>(u'0' + number)));
    served.push_back(keyboards.back().get());
  }
  SimulatorServer server(served);
  ASSERT_TRUE(server.ListenHid(hidPath));
  std::atomic<bool> running{true};
  std::thread thread([&] { server.Run([&running] { return running.load(); }, 10); });

  SocketHidSystem hid(hidPath);
  std::vector<UsbKeyboardInfo> listed = ListUsbKeyboards(hid, "TQ480U", kVendor, kProduct);
  ASSERT_EQ(listed.size(), 3u);
  // Keyboard 1 keeps the socket's own path, so a single keyboard is where it always was.
  EXPECT_EQ(listed[0].path, hidPath);
  EXPECT_EQ(listed[1].path, hidPath + "#2");
  EXPECT_EQ(listed[2].path, hidPath + "#3");
  EXPECT_EQ(listed[0].serialNumber, "S1");
  EXPECT_EQ(listed[2].serialNumber, "S3");

  // A package written into keyboard 2 lands in keyboard 2 only.
  VirtualClock clientClock;
  CUSBport usb(hid, clientClock);
  usb.SetExpectedDevice("TQ480U", kVendor, kProduct);
  ASSERT_TRUE(usb.SetDevicePath(hidPath + "#2"));
  ASSERT_TRUE(usb.OpenHIDDevice());
  usb.PackageBuffer().fill(0x5A);
  ASSERT_TRUE(usb.SetHIDBlockData(7));
  ASSERT_TRUE(usb.GetHIDAck());
  usb.CloseHIDDevice();

  // Paths of no keyboard open nothing.
  for (const std::string& nothing : {hidPath + "#4", hidPath + "#0", hidPath + "#"}) {
    SCOPED_TRACE(nothing);
    EXPECT_EQ(hid.Open(nothing), nullptr);
  }

  // A keyboard pulled out leaves the list; the others keep their paths.
  keyboards[0]->Unplug();
  listed = ListUsbKeyboards(hid, "TQ480U", kVendor, kProduct);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].path, hidPath + "#2");
  EXPECT_EQ(listed[1].path, hidPath + "#3");
  EXPECT_EQ(hid.Open(hidPath), nullptr);

  running = false;
  thread.join();
  server.Shutdown();
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(keyboards[static_cast<std::size_t>(n)]->WriteAttempts(7), n == 1 ? 1 : 0);
    EXPECT_EQ(keyboards[static_cast<std::size_t>(n)]->Memory()[7 * 32], n == 1 ? 0x5A : 0x00);
  }
}

}  // namespace
}  // namespace zarvo
