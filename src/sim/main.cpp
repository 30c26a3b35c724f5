// zarvo-kbsim: a simulated programmable keyboard on the HID socket and the port driver socket, for trying the
// editor and zarvo-cli without hardware.
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ImageFile.h"
#include "KeyboardSimulator.h"
#include "SimulatorServer.h"
#include "protocol/SteadyClock.h"
#include "protocol/UsbIdentity.h"

namespace {

// Written only by RequestStop and read by the Run callback at every poll, so Ctrl-C or SIGTERM
// ends serving within one poll interval, or at once when the signal breaks the wait.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

void InstallStopHandlers() {
  struct sigaction action{};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: the wait in the server returns at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Base 0 takes decimal, 0x hex and leading-0 octal. All of the text must be used, so "12ab" fails.
// Values above 0xFFFF fail, including "-1", which std::stoul wraps to the largest unsigned long.
// An empty or non-numeric text throws and gives nullopt.
std::optional<std::uint16_t> ParseId(const std::string& text) {
  try {
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used, 0);
    if (used != text.size() || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Formats the built-in ids as defaults that --help shows and that ParseId reads back, for example
// 0x00AB. The 8-byte buffer holds "0xFFFF" and its terminator.
std::string Hex(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// What the host asked of each keyboard so far, one line per keyboard; the same words as the lines at the end.
std::string Counts(const std::vector<std::unique_ptr<zarvo::KeyboardSimulator>>& keyboards, const std::string& lead) {
  std::string text;
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    const zarvo::KeyboardSimulator& simulator = *keyboards[i];
    int reads = 0, writes = 0;
    // Attempts are summed over every package, 0 to kPackageCount - 1, so a line gives totals and
    // not one package's count.
    for (int package = 0; package < zarvo::kPackageCount; ++package) {
      reads += simulator.ReadAttempts(package);
      writes += simulator.WriteAttempts(package);
    }
    // One keyboard gives "zarvo-kbsim: 3 package read attempts, ..."; several give "zarvo-kbsim:
    // keyboard 2 3 package read attempts, ...".
    const std::string which = keyboards.size() == 1 ? "" : " keyboard " + std::to_string(i + 1);
    text += "zarvo-kbsim:" + which + " " + lead + std::to_string(reads) + " package read attempts, " +
            std::to_string(writes) + " package write attempts, " + std::to_string(simulator.CompletedWrites()) +
            " completed writes\n";
  }
  return text;
}

// The counts as a file that is replaced whole, so a reader never sees half of it; a failed update is tried again at
// the next change.
void SaveCounts(const std::string& path, const std::string& text) {
  // The error text is dropped, so a failed update prints nothing.
  std::string ignored;
  zarvo::ReplaceFileWhole(path, text, ignored);
}

// Each byte becomes one UTF-16 unit of the same value. ASCII passes unchanged, and bytes 0x80 to
// 0xFF are read as Latin-1 characters.
std::u16string Widen(const std::string& text) {
  std::u16string wide;
  for (unsigned char c : text) wide.push_back(c);
  return wide;
}

// --daemon: the parent prints the child's process id and ends without tearing anything down (the child serves the
// sockets it made); the child leaves the terminal's session, so Ctrl-C there or closing it does not stop it, and
// lets go of standard input and output, so `pid=$(zarvo-kbsim --daemon ...)` returns at once. Standard error is
// kept when it is a file (2>>kbsim.log keeps the simulator's later lines); a terminal or a pipe is let go too, or
// whoever reads the pipe would wait for the simulator to end. False (errno) when it cannot.
bool GoToBackground() {
  // Flushed before fork so that buffered text is not written once by the parent and again by the
  // child.
  std::fflush(stderr);
  std::fflush(stdout);
  const pid_t child = ::fork();
  // fork failed; errno is still fork's for the caller's message.
  if (child < 0) return false;
  if (child > 0) {
    std::printf("%d\n", static_cast<int>(child));
    std::fflush(stdout);
    // std::_Exit runs no atexit handlers or static destructors and does not flush stdio, which is
    // why stdout was flushed just above.
    std::_Exit(0);
  }
  ::setsid();
  // If /dev/null cannot be opened, the standard streams are left as they were and the child still
  // serves.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    struct stat standardError{};
    // A failed fstat is treated like a non-file, so standard error is let go too.
    if (::fstat(STDERR_FILENO, &standardError) != 0 || !S_ISREG(standardError.st_mode)) ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zarvo-kbsim: a simulated programmable keyboard for the USB and PS/2 links", "zarvo-kbsim"};
  app.set_version_flag("--version", "zarvo-kbsim " ZARVO_VERSION);
  app.footer(
      "Once its sockets take connections it prints \"zarvo-kbsim: ready\" and their paths on standard error. With\n"
      "--daemon it then goes on in the background and prints its process id on standard output (its later lines\n"
      "go to standard error only when that is a file). It serves until Ctrl-C or SIGTERM, then removes its sockets\n"
      "and prints how many package reads and writes each keyboard was asked for. Point zarvo-cli and the editor at\n"
      "it with ZARVO_HID_SIM=PATH (USB) and ZARVO_KBPORT=PATH (PS/2). A socket path that another running\n"
      "simulator serves is refused, not taken over.\n"
      "\n"
      "Exit status:\n"
      "  0  stopped by Ctrl-C or SIGTERM (--daemon: serving in the background)\n"
      "  1  the --image file cannot be loaded, or a socket cannot be served (another simulator serves it)\n"
      "  2  bad usage");
  std::string hidPath;
  std::string kbportPath;
  std::string imagePath;
  std::string savePath;
  std::string countsPath;
  std::vector<std::string> keyboardImages;
  std::string vendorText = Hex(zarvo::kUsbVendorId);
  std::string productIdText = Hex(zarvo::kUsbProductId);
  std::string productName(zarvo::kUsbProductName);
  zarvo::SimulatorFaults faults;
  int usbDevices = 1;
  int faultDevice = 0;
  app.add_option("--hid", hidPath, "Serve the USB side on this Unix socket (point ZARVO_HID_SIM at it)");
  app.add_option("--kbport", kbportPath, "Serve the port driver on this Unix socket (point ZARVO_KBPORT at it)");
  app.add_option("--image", imagePath, "Template file to start the keyboard memory from (default: blank TQ480)")
      ->check(CLI::ExistingFile);
  app.add_option("--image-of", keyboardImages,
                 "K=FILE: keyboard K starts from this template file instead of --image (repeatable)");
  app.add_option("--save", savePath,
                 "Write the memory to this file after every completed write transfer (several keyboards: FILE.K)");
  app.add_option("--counts", countsPath,
                 "Keep in this file what the host asked of each keyboard so far (package read and write attempts, "
                 "completed writes), updated as it changes");
  app.add_option("--usb-devices", usbDevices,
                 "Keyboards behind the HID socket, each with its own memory; keyboard K is at PATH#K (1: PATH)")
      ->check(CLI::Range(1, 64));
  app.add_option("--fault-device", faultDevice, "Apply the fault options to keyboard K only (from 1)")
      ->check(CLI::PositiveNumber);
  app.add_option("--vid", vendorText, "USB vendor id")->capture_default_str();
  app.add_option("--pid", productIdText, "USB product id")->capture_default_str();
  app.add_option("--product", productName, "USB product string")->capture_default_str();
  app.add_option("--fail-package", faults.failPackage, "Fail the attempts at this package (read or write)")
      ->check(CLI::Range(0, 63));
  app.add_option("--fail-times", faults.failTimes, "How many attempts fail (default: every one)")
      ->check(CLI::PositiveNumber);
  app.add_option("--bad-check", faults.badCheckPackage, "USB reads of this package carry a wrong check byte")
      ->check(CLI::Range(0, 63));
  app.add_option("--bad-check-times", faults.badCheckTimes, "How many reads are damaged (default: every one)")
      ->check(CLI::PositiveNumber);
  app.add_option("--no-ack", faults.noAckPackage, "USB writes of this package are not acknowledged")
      ->check(CLI::Range(0, 63));
  app.add_option("--no-ack-times", faults.noAckTimes, "How many writes go unacknowledged (default: every one)")
      ->check(CLI::PositiveNumber);
  app.add_option("--unplug-after", faults.unplugAfter, "The keyboard disappears once this package went through")
      ->check(CLI::Range(0, 63));
  app.add_flag("--no-keyboard", faults.noKeyboard, "No keyboard attached (port status 1, no USB device)");
  app.add_flag("--driver-fails", faults.driverFails, "The port driver fails every request (status 2)");
  std::vector<std::string> serials;
  std::vector<int> listedTwice;
  std::vector<int> zeroDevices;
  bool doubleReplies = false;
  bool background = false;
  app.add_option("--serial", serials, "K=TEXT: keyboard K's USB serial number (repeatable; default SIM000K)")
      ->take_all();
  app.add_option("--list-twice", listedTwice,
                 "Keyboard K appears twice in the keyboard list, as hidraw can show it (repeatable)")
      ->check(CLI::PositiveNumber);
  app.add_option("--zero-device", zeroDevices,
                 "Keyboard K answers every read with zero bytes and valid check bytes (repeatable)")
      ->check(CLI::PositiveNumber);
  app.add_flag("--double-reply", doubleReplies, "Every read reply, on both sockets, is sent twice");
  app.add_flag("--daemon", background,
               "Once the sockets serve, go on in the background and print the process id on standard output (stop "
               "it with kill PID); a script can use the sockets as soon as the command has ended");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, the version or the parse error. Help and version give 0; every
    // parse error becomes 2, the footer's bad-usage status.
    return app.exit(e) == 0 ? 0 : 2;
  }
  // At least one socket is needed; with neither there would be nothing to serve.
  if (hidPath.empty() && kbportPath.empty()) {
    std::fprintf(stderr, "zarvo-kbsim: give --hid PATH, --kbport PATH or both\n");
    return 2;
  }
  const auto vendorId = ParseId(vendorText);
  const auto productId = ParseId(productIdText);
  if (!vendorId || !productId) {
    std::fprintf(stderr, "zarvo-kbsim: --vid and --pid take a 16-bit number (decimal or 0x hex)\n");
    return 2;
  }

  // faultDevice stays 0 unless given, because PositiveNumber rejects 0, and 0 later means every
  // keyboard gets the faults.
  if (faultDevice > usbDevices) {
    std::fprintf(stderr, "zarvo-kbsim: --fault-device %d: there are only %d keyboards\n", faultDevice, usbDevices);
    return 2;
  }

  std::vector<std::pair<int, std::string>> serialOf;
  for (const std::string& assignment : serials) {
    const std::size_t equals = assignment.find('=');
    // K goes through ParseId, so "0x2=KB" also picks keyboard 2. A text without '=' is refused.
    const auto number = equals == std::string::npos ? std::nullopt : ParseId(assignment.substr(0, equals));
    if (!number || *number < 1 || *number > usbDevices) {
      std::fprintf(stderr, "zarvo-kbsim: --serial %s: give K=TEXT with K a keyboard from 1 to %d\n",
                   assignment.c_str(), usbDevices);
      return 2;
    }
    // Everything after the first '=' is the serial, so "2=" gives an empty one. For a repeated K,
    // the last entry wins at the lookup below.
    serialOf.emplace_back(*number, assignment.substr(equals + 1));
  }
  // Only the upper bound is checked here, since PositiveNumber has already refused values below 1.
  for (const std::vector<int>* numbers : {&listedTwice, &zeroDevices}) {
    for (const int number : *numbers) {
      if (number > usbDevices) {
        std::fprintf(stderr, "zarvo-kbsim: keyboard %d: there are only %d keyboards\n", number, usbDevices);
        return 2;
      }
    }
  }

  std::optional<zarvo::KeyboardImage> startImage;
  std::string error;
  // --image is loaded before --image-of. Any load failure exits with 1, not 2, as the footer says.
  if (!imagePath.empty()) {
    startImage = zarvo::LoadImageFile(imagePath, error);
    if (!startImage) {
      std::fprintf(stderr, "zarvo-kbsim: %s\n", error.c_str());
      return 1;
    }
  }
  // Keyboard K's own start image, for a bench whose keyboards hold different templates.
  std::vector<std::pair<int, zarvo::KeyboardImage>> ownImages;
  for (const std::string& assignment : keyboardImages) {
    const std::size_t equals = assignment.find('=');
    int number = 0;
    try {
      // K is read in decimal by std::stoi. A missing '=' or a non-number leaves 0, which the range
      // check refuses.
      number = equals == std::string::npos ? 0 : std::stoi(assignment.substr(0, equals));
    } catch (const std::exception&) {
      number = 0;
    }
    if (number < 1 || number > usbDevices) {
      std::fprintf(stderr, "zarvo-kbsim: --image-of %s: give K=FILE with K from 1 to %d\n", assignment.c_str(),
                   usbDevices);
      return 2;
    }
    // The path is everything after the first '=', so a path that itself holds '=' stays whole.
    std::optional<zarvo::KeyboardImage> own = zarvo::LoadImageFile(assignment.substr(equals + 1), error);
    if (!own) {
      std::fprintf(stderr, "zarvo-kbsim: %s\n", error.c_str());
      return 1;
    }
    // Entries for the same K are all kept; the later one is applied last below and wins.
    ownImages.emplace_back(number, *own);
  }
  // One clock is shared by every keyboard.
  zarvo::SteadyClock clock;
  std::vector<std::unique_ptr<zarvo::KeyboardSimulator>> keyboards;
  std::vector<zarvo::KeyboardSimulator*> served;
  std::vector<std::string> savePaths;
  for (int number = 1; number <= usbDevices; ++number) {
    zarvo::SimulatorIdentity identity;
    identity.vendorId = *vendorId;
    identity.productId = *productId;
    identity.product = Widen(productName);
    // With faultDevice 0 every keyboard gets the fault options. With --usb-devices 3
    // --fault-device 2 only keyboard 2 does, and the others get default SimulatorFaults. zeroReads
    // is set for each keyboard apart from this choice.
    const bool faulty = faultDevice == 0 || faultDevice == number;
    zarvo::SimulatorFaults keyboardFaults = faulty ? faults : zarvo::SimulatorFaults{};
    keyboardFaults.zeroReads = std::find(zeroDevices.begin(), zeroDevices.end(), number) != zeroDevices.end();
    keyboards.push_back(std::make_unique<zarvo::KeyboardSimulator>(clock, identity, keyboardFaults));
    char serial[16];
    // Keyboard 1 gets "SIM0001" and keyboard 64, the highest the range allows, gets "SIM0064",
    // well inside the 16-byte buffer.
    std::snprintf(serial, sizeof serial, "SIM%04d", number);
    std::string serialNumber = serial;
    for (const auto& [which, text] : serialOf) {
      if (which == number) serialNumber = text;
    }
    keyboards.back()->SetSerialNumber(Widen(serialNumber));
    // The shared --image goes in first, so a matching --image-of replaces it for that keyboard.
    if (startImage) keyboards.back()->Memory() = *startImage;
    for (const auto& [own, image] : ownImages) {
      if (own == number) keyboards.back()->Memory() = image;
    }
    served.push_back(keyboards.back().get());
    // One keyboard, or no --save, keeps the path as given. With several keyboards, "mem.bin"
    // becomes "mem.bin.1", "mem.bin.2" and so on. An empty path means that keyboard is never
    // saved.
    savePaths.push_back(usbDevices == 1 || savePath.empty() ? savePath : savePath + "." + std::to_string(number));
  }
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    if (savePaths[i].empty()) continue;
    // The path is captured by value. A failed save is reported on standard error, and serving goes
    // on.
    keyboards[i]->OnWriteCompleted([target = savePaths[i]](const zarvo::KeyboardImage& memory) {
      std::string saveError;
      if (!zarvo::SaveImageFile(target, memory, saveError)) {
        std::fprintf(stderr, "zarvo-kbsim: cannot save: %s\n", saveError.c_str());
      }
    });
  }

  // Installed before the sockets exist, so a signal at any time after "ready" ends the loop
  // instead of the default action ending the process before Shutdown runs.
  InstallStopHandlers();
  // The server holds raw pointers into keyboards. It is declared after that vector, so it is
  // destroyed first, while the simulators still exist.
  zarvo::SimulatorServer server(served);
  for (const int number : listedTwice) server.ListTwice(number);
  server.DoubleReplies(doubleReplies);
  // errno is read straight after the failing Listen call. Per the server, EADDRINUSE means a live
  // program already serves that path, whereas a stale file would have been replaced.
  const auto cannotServe = [](const std::string& path) {
    if (errno == EADDRINUSE) {
      std::fprintf(stderr, "zarvo-kbsim: cannot serve on %s: another zarvo-kbsim serves it (stop that one, or give "
                   "another path)\n", path.c_str());
    } else {
      std::fprintf(stderr, "zarvo-kbsim: cannot serve on %s: %s\n", path.c_str(), std::strerror(errno));
    }
    return 1;
  };
  // The HID socket is made first; a failure on either socket exits with 1.
  if (!hidPath.empty() && !server.ListenHid(hidPath)) return cannotServe(hidPath);
  if (!kbportPath.empty() && !server.ListenKbport(kbportPath)) return cannotServe(kbportPath);
  // Printed only once every requested socket listens, so a script that waits for this line can
  // connect at once, for example "zarvo-kbsim: ready hid=/tmp/h kbport=/tmp/k".
  std::fprintf(stderr, "zarvo-kbsim: ready%s%s%s%s\n", hidPath.empty() ? "" : " hid=", hidPath.c_str(),
               kbportPath.empty() ? "" : " kbport=", kbportPath.c_str());
  // Forking after "ready" sends that line to the original standard error. The child inherits the
  // listening descriptors and goes on serving them.
  if (background && !GoToBackground()) {
    std::fprintf(stderr, "zarvo-kbsim: cannot go on in the background: %s\n", std::strerror(errno));
    return 1;
  }
  std::string counts;
  // The callback runs at least every 200 ms by default. The counts start empty and Counts gives at
  // least one line, so the file is written on the first call. After that it is rewritten only when
  // the text changes.
  server.Run([&] {
    if (!countsPath.empty()) {
      std::string now = Counts(keyboards, "");
      if (now != counts) SaveCounts(countsPath, now);
      counts = std::move(now);
    }
    // False once a stop signal arrived, which ends Run.
    return stopRequested == 0;
  });
  // The sockets and their files are removed before the final counts are printed.
  server.Shutdown();
  // What the host asked for, so whoever tries a program against the simulator can see that a refused write sent
  // nothing. Several keyboards: one line each.
  const std::string stopped = Counts(keyboards, "stopped after ");
  // fwrite writes the whole text, which may hold several lines. Under --daemon this reaches a
  // reader only when standard error is a file.
  std::fwrite(stopped.data(), 1, stopped.size(), stderr);
  // 0 is the footer's status for a stop by Ctrl-C or SIGTERM.
  return 0;
}
