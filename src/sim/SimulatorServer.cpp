#include "SimulatorServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "locks/FileLocks.h"
#include "sockets/HidSocketWire.h"
#include "sockets/PortServiceWire.h"

namespace zarvo {
namespace {

// A client that sends half a request and stops must not stall the keyboard for everyone else for long.
constexpr int kClientTimeoutMs = 2000;

std::vector<std::uint8_t> AttributesPayload(const HidAttributes& attributes) {
  std::vector<std::uint8_t> payload;
  for (std::uint16_t value : {attributes.vendorId, attributes.productId, attributes.versionNumber}) {
    payload.push_back(static_cast<std::uint8_t>(value & 0xFF));
    payload.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  return payload;
}

// Whether a program takes connections on the socket: a socket file whose program has ended refuses them.
bool IsServed(const sockaddr_un& address) {
  UnixSocket probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!probe.IsOpen()) return false;
  // EAGAIN: its queue of waiting connections is full, so it is served, only busy.
  return ::connect(probe.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
}

// Removes the socket file only while it is still the one this server made: a socket that replaced it is another
// program's.
void RemoveSocketFile(const std::string& path, dev_t device, ino_t inode) {
  struct stat now{};
  if (::lstat(path.c_str(), &now) == 0 && now.st_dev == device && now.st_ino == inode) ::unlink(path.c_str());
}

}  // namespace

SimulatorServer::~SimulatorServer() { Shutdown(); }

bool SimulatorServer::ListenHid(const std::string& path) {
  if (!Listen(path, hidListener_, hidPath_, hidFile_)) return false;
  for (std::size_t keyboard = 1; keyboard <= keyboards_.size(); ++keyboard) {
    const std::string lockPath = HidSocketLockPath(HidSocketDevicePath(path, static_cast<int>(keyboard)));
    // Ours alone: anyone who may open a lock file may flock it and so block every transfer of the keyboard. A
    // file another user left at the name is not taken (they would keep that power over it); never through a link.
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat status{};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() || !S_ISREG(status.st_mode))) {
      ::close(fd);
      ::unlink(lockPath.c_str());
      fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      errno = error;
      return false;
    }
    ::close(fd);
    lockPaths_.push_back(lockPath);
  }
  return true;
}

bool SimulatorServer::Listen(const std::string& path, UnixSocket& listener, std::string& boundPath,
                             SocketFile& boundFile) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Only a socket left behind by an earlier run is removed; any other file at the path stays untouched, and so
  // does a socket that someone still serves: taking it over would cut that simulator's clients off, and it would
  // remove the socket when it stops.
  struct stat existing{};
  if (::lstat(path.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode)) {
    if (IsServed(address)) {
      errno = EADDRINUSE;
      return false;
    }
    ::unlink(path.c_str());
  }
  UnixSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.IsOpen()) return false;
  if (::bind(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
  struct stat bound{};
  if (::listen(socket.Fd(), 8) != 0 || ::lstat(path.c_str(), &bound) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    errno = error;
    return false;
  }
  listener = std::move(socket);
  boundPath = path;
  boundFile = {bound.st_dev, bound.st_ino};
  return true;
}

void SimulatorServer::Accept(UnixSocket& listener, ClientKind kind) {
  int fd = ::accept4(listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
    // Out of descriptors, the waiting connection would keep the listener readable and the loop spinning without
    // serving anyone: the spare descriptor makes room to take that connection and close it at once (refused).
    spare_.Close();
    fd = ::accept4(listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) ::close(fd);
    spare_ = UnixSocket(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    return;
  }
  if (fd < 0) return;
  UnixSocket socket(fd);
  socket.SetTimeout(kClientTimeoutMs);
  clients_.push_back(Client{std::move(socket), kind});
}

bool SimulatorServer::ServeHid(Client& client) {
  UnixSocket& socket = client.socket;
  const auto request = ReceiveHidSocketMessage(socket);
  if (!request) return false;
  bool ok = false;
  std::vector<std::uint8_t> payload;
  if (request->head == static_cast<std::uint8_t>(HidSocketOp::Present) && !request->payload.empty()) {
    const std::size_t number = request->payload[0];
    // A number no keyboard has leaves the connection on no keyboard at all.
    client.keyboard = number >= 1 && number <= keyboards_.size() ? number - 1 : keyboards_.size();
  }
  if (client.keyboard >= keyboards_.size()) return SendHidSocketMessage(socket, 0, request->number, {});
  KeyboardSimulator& simulator = *keyboards_[client.keyboard];
  switch (static_cast<HidSocketOp>(request->head)) {
    case HidSocketOp::Present:
      ok = simulator.Attached();
      break;
    case HidSocketOp::List:
      ok = true;
      for (std::size_t i = 0; i < keyboards_.size() && payload.size() < kHidSocketMaxPayload; ++i) {
        if (!keyboards_[i]->Attached()) continue;
        payload.push_back(static_cast<std::uint8_t>(i + 1));
        const int number = static_cast<int>(i + 1);
        if (std::find(listedTwice_.begin(), listedTwice_.end(), number) != listedTwice_.end() &&
            payload.size() < kHidSocketMaxPayload) {
          payload.push_back(static_cast<std::uint8_t>(number));
        }
      }
      break;
    case HidSocketOp::Manufacturer:
    case HidSocketOp::Product:
    case HidSocketOp::SerialNumber: {
      const auto op = static_cast<HidSocketOp>(request->head);
      const auto text = op == HidSocketOp::Manufacturer ? simulator.UsbManufacturer()
                        : op == HidSocketOp::Product    ? simulator.UsbProduct()
                                                        : simulator.UsbSerialNumber();
      ok = text.has_value();
      if (ok) payload = EncodeUtf16Le(*text);
      break;
    }
    case HidSocketOp::Attributes: {
      const auto attributes = simulator.UsbAttributes();
      ok = attributes.has_value();
      if (ok) payload = AttributesPayload(*attributes);
      break;
    }
    case HidSocketOp::SetFeature:
    case HidSocketOp::GetFeature: {
      if (request->payload.size() != kReportSize) break;
      HidReport report{};
      std::copy(request->payload.begin(), request->payload.end(), report.begin());
      if (request->head == static_cast<std::uint8_t>(HidSocketOp::SetFeature)) {
        ok = simulator.UsbSetFeature(report);
      } else {
        ok = simulator.UsbGetFeature(report);
        if (ok) payload.assign(report.begin(), report.end());
      }
      break;
    }
  }
  if (!SendHidSocketMessage(socket, ok ? 1 : 0, request->number, payload)) return false;
  const bool readReply = request->head == static_cast<std::uint8_t>(HidSocketOp::GetFeature);
  return !(doubleReplies_ && readReply) || SendHidSocketMessage(socket, ok ? 1 : 0, request->number, payload);
}

PortReply SimulatorServer::HoldPort(Client& client) {
  PortReply reply{true, 1, {}};
  if (!client.holdsPort) {
    if (portHeld_) return reply;  // another client's
    HoldResult usbSide;
    if (!hidPath_.empty()) usbSide = LockFiles({HidSocketLockPath(HidSocketDevicePath(hidPath_, 1))});
    if (usbSide.status == HoldStatus::Busy) return reply;
    portHold_ = std::move(usbSide.hold);
    portHeld_ = true;
    client.holdsPort = true;
  }
  reply.output[0] = 1;
  return reply;
}

void SimulatorServer::ReleasePort(Client& client) {
  if (!client.holdsPort) return;
  client.holdsPort = false;
  portHeld_ = false;
  portHold_.reset();
}

bool SimulatorServer::ServeKbport(Client& client) {
  UnixSocket& socket = client.socket;
  PortRequestFrame request{};
  if (!socket.ReceiveAll(request)) return false;
  const PortRequestParts parts = DecodePortRequestFrame(request);
  const std::uint8_t command = parts.input[kPortCommandOffset];
  PortReply answer;
  if (command == kServiceHoldCommand) {
    answer = HoldPort(client);
  } else if (command == kServiceReleaseCommand) {
    ReleasePort(client);
    answer = {true, 0, {}};
  } else if (!portHeld_ || client.holdsPort) {
    answer = keyboards_.front()->PortRequest(parts.input);
  }
  // Another client holds the keyboard: the request fails, and nothing reaches the keyboard.
  const PortReplyFrame reply = EncodePortReplyFrame(parts.number, answer);
  if (!socket.SendAll(reply)) return false;
  const bool readReply = parts.input[kPortCommandOffset] == static_cast<std::uint8_t>(PortCommand::ReadPackage);
  return !(doubleReplies_ && readReply) || socket.SendAll(reply);
}

bool SimulatorServer::ServeOnce(int timeoutMs) {
  std::vector<pollfd> fds;
  if (hidListener_.IsOpen()) fds.push_back({hidListener_.Fd(), POLLIN, 0});
  if (kbportListener_.IsOpen()) fds.push_back({kbportListener_.Fd(), POLLIN, 0});
  const std::size_t firstClient = fds.size();
  for (const Client& client : clients_) fds.push_back({client.socket.Fd(), POLLIN, 0});
  const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
  if (ready < 0) return false;
  if (ready == 0) return true;

  // Clients first, in the order they came: their requests are waiting already.
  std::vector<bool> keep(clients_.size(), true);
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    const short events = fds[firstClient + i].revents;
    if (events == 0) continue;
    Client& client = clients_[i];
    if (events & POLLIN) {
      keep[i] = client.kind == ClientKind::Hid ? ServeHid(client) : ServeKbport(client);
    } else {
      keep[i] = false;
    }
    // A client that went away gives up its hold.
    if (!keep[i]) ReleasePort(client);
  }
  std::vector<Client> remaining;
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    if (keep[i]) remaining.push_back(std::move(clients_[i]));
  }
  clients_ = std::move(remaining);

  for (std::size_t i = 0; i < firstClient; ++i) {
    if (!(fds[i].revents & POLLIN)) continue;
    if (fds[i].fd == hidListener_.Fd()) Accept(hidListener_, ClientKind::Hid);
    else Accept(kbportListener_, ClientKind::Kbport);
  }
  return true;
}

void SimulatorServer::Run(const std::function<bool()>& keepRunning, int pollMs) {
  while (keepRunning()) {
    if (!ServeOnce(pollMs) && errno != EINTR) break;
  }
}

void SimulatorServer::Shutdown() {
  clients_.clear();
  portHold_.reset();
  portHeld_ = false;
  for (const std::string& lockPath : lockPaths_) ::unlink(lockPath.c_str());
  lockPaths_.clear();
  if (hidListener_.IsOpen()) {
    hidListener_.Close();
    RemoveSocketFile(hidPath_, hidFile_.device, hidFile_.inode);
  }
  if (kbportListener_.IsOpen()) {
    kbportListener_.Close();
    RemoveSocketFile(kbportPath_, kbportFile_.device, kbportFile_.inode);
  }
}

}  // namespace zarvo
