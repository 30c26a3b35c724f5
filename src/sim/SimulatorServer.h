#pragma once
// Serves simulated keyboards on the two sockets the link's backends connect to: the HID socket (one connection per
// open device; several keyboards, each with its own memory, can sit behind it) and the port driver service (the
// first keyboard). Single-threaded: requests are answered one at a time, in order, as a keyboard on its cable
// would; every answer is immediate, so keyboards served side by side do not hold each other up.
#include <fcntl.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KeyboardSimulator.h"
#include "protocol/KeyboardHold.h"
#include "sockets/UnixSocket.h"

namespace zarvo {

class SimulatorServer {
 public:
  explicit SimulatorServer(KeyboardSimulator& simulator) : keyboards_{&simulator} {}
  // Keyboard K on the HID socket is keyboards[K - 1]; the port driver reaches keyboards[0]. None may be null.
  explicit SimulatorServer(std::vector<KeyboardSimulator*> keyboards) : keyboards_(std::move(keyboards)) {}
  ~SimulatorServer();
  SimulatorServer(const SimulatorServer&) = delete;
  SimulatorServer& operator=(const SimulatorServer&) = delete;

  // False (with errno) when the socket cannot be made at `path`; EADDRINUSE when another program serves a socket
  // there. A stale socket file (its program has ended) is replaced. The HID socket gets a lock file beside it for
  // each keyboard (HidSocketLockPath), which clients lock while they hold it.
  bool ListenHid(const std::string& path);
  bool ListenKbport(const std::string& path) { return Listen(path, kbportListener_, kbportPath_, kbportFile_); }

  // Keyboard K (from 1) appears twice in the HID socket's keyboard list, as hidraw lists a device once per usage pair.
  void ListTwice(int keyboard) { listedTwice_.push_back(keyboard); }
  // Every read reply (a USB get-feature, a PS/2 package read) is sent twice, as a faulty service might: a host that
  // does not match replies to requests takes the copy as the answer to its next request.
  void DoubleReplies(bool on) { doubleReplies_ = on; }

  // Handles what arrives within `timeoutMs`; false when waiting failed (a signal interrupts the wait).
  bool ServeOnce(int timeoutMs);
  // Serves until `keepRunning` says no; it is asked at least every `pollMs`.
  void Run(const std::function<bool()>& keepRunning, int pollMs = 200);
  // Closes every connection and removes the socket files (those that are still its own).
  void Shutdown();

 private:
  enum class ClientKind { Hid, Kbport };
  struct Client {
    UnixSocket socket;
    ClientKind kind;
    std::size_t keyboard = 0;  // index into keyboards_
    bool holdsPort = false;    // this PS/2 client holds the keyboard (PortServiceWire.h)
  };

  // The socket file as made, to tell it from one that took its place later.
  struct SocketFile {
    dev_t device = 0;
    ino_t inode = 0;
  };

  bool Listen(const std::string& path, UnixSocket& listener, std::string& boundPath, SocketFile& boundFile);
  void Accept(UnixSocket& listener, ClientKind kind);
  bool ServeHid(Client& client);
  bool ServeKbport(Client& client);
  // A PS/2 client's hold, which also takes keyboard 1's lock file: the same keyboard is on the USB side.
  PortReply HoldPort(Client& client);
  void ReleasePort(Client& client);

  std::vector<KeyboardSimulator*> keyboards_;
  UnixSocket hidListener_;
  UnixSocket kbportListener_;
  std::string hidPath_;
  std::string kbportPath_;
  SocketFile hidFile_;
  SocketFile kbportFile_;
  std::vector<Client> clients_;
  // Held so that a connection can still be taken and refused when every other descriptor is in use.
  UnixSocket spare_{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
  std::vector<int> listedTwice_;
  bool doubleReplies_ = false;
  std::vector<std::string> lockPaths_;
  bool portHeld_ = false;
  std::unique_ptr<KeyboardHold> portHold_;
};

}  // namespace zarvo
