// zarvo-kbsim takes requests from any local program on its two sockets. Whatever bytes arrive, the server answers
// or drops the connection, and keeps serving; the simulated keyboard behind it gets only whole requests.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "KeyboardSimulator.h"
#include "SimulatorServer.h"
#include "doubles/VirtualClock.h"
#include "sockets/UnixSocket.h"

namespace {

struct Service {
  Service() {
    char pattern[] = "/tmp/zarvo-fuzz-sim.XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    directory = pattern;
    hidPath = directory + "/hid";
    kbportPath = directory + "/kbport";
    if (!server.ListenHid(hidPath) || !server.ListenKbport(kbportPath)) std::abort();
  }
  ~Service() {
    server.Shutdown();
    ::rmdir(directory.c_str());
  }

  zarvo::VirtualClock clock;
  zarvo::KeyboardSimulator keyboard{clock, zarvo::SimulatorIdentity{0xF055, 0x4B42}, zarvo::SimulatorFaults{},
                                    zarvo::SimulatorTiming{0, 0}};
  zarvo::SimulatorServer server{keyboard};
  std::string directory;
  std::string hidPath;
  std::string kbportPath;
};

// Reads what the server answered so far; false once the server has closed the connection.
bool DrainAnswers(int fd) {
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) continue;
    return n < 0;  // 0: closed by the server; -1: nothing more for now
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Service service;
  if (size == 0 || size > 65536) return 0;
  const std::string& path = (data[0] & 1) ? service.kbportPath : service.hidPath;
  auto client = zarvo::UnixSocket::Connect(path, 1000);
  if (!client) std::abort();
  if (!client->SendAll(std::span<const std::uint8_t>(data + 1, size - 1))) std::abort();
  ::shutdown(client->Fd(), SHUT_WR);
  // Each round accepts or serves one request; a request is at least two bytes long, so this bound is never
  // reached by a server that makes progress.
  for (std::size_t round = 0; round < size + 4; ++round) {
    service.server.ServeOnce(0);
    if (!DrainAnswers(client->Fd())) return 0;
  }
  __builtin_trap();  // the server neither answered everything nor dropped the connection
}
