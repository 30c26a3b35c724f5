/*
 * Builds the diagnosis of why no keyboard is reachable. CheckConnection runs the checks in a fixed
 * order (simulator socket, udev rule, USB scan, each keyboard's hold and open, port service
 * socket) and collects one ConnectionCheck per finding. ExplainNoUsbKeyboard and
 * ExplainNoPortService reuse the same checks but return only the first cause. Each problem carries
 * a ConnectionCause and the text ExplainCause makes of it from CauseFacts. The Linux-only helpers
 * add facts about the udev rule, udev's tags, the login session and the node's ACL.
 */
#include "system/ConnectionDiagnosis.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "protocol/LinkMessages.h"
#include "protocol/UsbIdentity.h"
#include "rollout/UsbKeyboardList.h"
#include "system/SystemLinkBackends.h"
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "locks/HidrawNodes.h"
#include "sockets/PortServiceWire.h"
#include "sockets/UnixSocket.h"
#endif

namespace zarvo {
namespace {

namespace fs = std::filesystem;

// Each of these three fills only the CauseFacts fields its cause uses and leaves the rest default.
CauseFacts SocketFacts(std::string socket) {
  CauseFacts facts;
  facts.socket = std::move(socket);
  return facts;
}

CauseFacts HolderFacts(std::string holder) {
  CauseFacts facts;
  facts.holder = std::move(holder);
  return facts;
}

CauseFacts NodeFacts(std::string node, std::string details) {
  CauseFacts facts;
  facts.node = std::move(node);
  facts.details = std::move(details);
  return facts;
}

ConnectionCheck Ok(std::string name, std::string detail) {
  return {std::move(name), CheckStatus::Ok, std::move(detail), std::nullopt, {}};
}

// The fix text is made here from the cause and its facts, so every Problem check has one; a caller
// may overwrite it, as the udev rule check does.
ConnectionCheck Problem(std::string name, std::string detail, ConnectionCause cause, const CauseFacts& facts = {}) {
  return {std::move(name), CheckStatus::Problem, std::move(detail), cause, ExplainCause(cause, facts)};
}

#ifndef _WIN32
// Shorter than UnixSocket's default, so a socket that never answers holds the diagnosis up for
// about a second.
constexpr int kSocketTimeoutMs = 1000;

// A service that takes the connection counts as answering; nothing is sent, and the socket closes
// when the temporary optional is destroyed.
bool SocketAnswers(const std::string& path) { return UnixSocket::Connect(path, kSocketTimeoutMs).has_value(); }

// Our rule's file, wherever udev reads rules from.
std::optional<std::string> InstalledUdevRule() {
  // The first folder in this order that has the file wins; an error from exists, such as an
  // unreadable folder, counts as absent.
  for (const char* folder : {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"}) {
    const fs::path rule = fs::path(folder) / "70-zarvo-keyboard.rules";
    std::error_code error;
    if (fs::exists(rule, error)) return rule.string();
  }
  return std::nullopt;
}

// Whether udev tagged the node uaccess: its database record (c MAJOR:MINOR) holds the tag; nullopt for a file that
// is no device node.
std::optional<bool> UaccessTagged(const std::string& node) {
  struct stat info {};
  if (::stat(node.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return std::nullopt;
  // Example: a node with device number 237:3 is looked up in /run/udev/data/c237:3; a record that
  // cannot be opened yields no lines, so the answer is false, not nullopt.
  std::ifstream record("/run/udev/data/c" + std::to_string(major(info.st_rdev)) + ":" +
                       std::to_string(minor(info.st_rdev)));
  for (std::string line; std::getline(record, line);) {
    // G: lines list a device's tags and Q: lines its current tags; uaccess in either counts.
    if (line == "G:uaccess" || line == "Q:uaccess") return true;
  }
  return false;
}

// An ACL entry for this user on the node (what logind sets for the active seat session's user).
bool UserAclEntry(const std::string& node) {
  unsigned char acl[512];
  // The kernel's ACL attribute is a 4-byte header followed by 8-byte entries: a little-endian
  // 16-bit tag, 16-bit permissions, then a little-endian 32-bit id. A missing attribute, an error,
  // or an ACL larger than 512 bytes gives a size below 4, and so false.
  const ssize_t size = ::getxattr(node.c_str(), "system.posix_acl_access", acl, sizeof acl);
  if (size < 4) return false;
  constexpr unsigned kUserTag = 0x02;
  const uid_t self = ::getuid();
  // Tag 0x02 is a named-user entry. The loop never reads a partial entry: a size of 20 reads the
  // entries at 4 and 12 only.
  for (ssize_t at = 4; at + 8 <= size; at += 8) {
    const unsigned tag = acl[at] | (acl[at + 1] << 8);
    const unsigned id = acl[at + 4] | (acl[at + 5] << 8) | (acl[at + 6] << 16) | (static_cast<unsigned>(acl[at + 7]) << 24);
    if (tag == kUserTag && id == self) return true;
  }
  return false;
}

// This login session as logind records it: a seat, and whether it is the seat's active one.
std::string SessionFacts() {
  const char* id = std::getenv("XDG_SESSION_ID");
  // Without XDG_SESSION_ID there is no record to read; a record that cannot be opened falls
  // through to the no-seat message below.
  if (id == nullptr || *id == '\0') return "This user has no login session with a seat (a remote or service login).";
  std::ifstream record(std::string("/run/systemd/sessions/") + id);
  std::string seat, active;
  for (std::string line; std::getline(record, line);) {
    // 5 and 7 are the lengths of the "SEAT=" and "ACTIVE=" prefixes; a later line with the same
    // key overwrites an earlier one.
    if (line.rfind("SEAT=", 0) == 0) seat = line.substr(5);
    if (line.rfind("ACTIVE=", 0) == 0) active = line.substr(7);
  }
  if (seat.empty()) return "This user's login session has no seat (a remote or service login).";
  if (active != "1") return "This user's login session on " + seat + " is not the active one.";
  return "This user has the active session on " + seat + ".";
}

// Builds one paragraph about a permission refusal, with one sentence per probe in the order rule,
// udev tag, session, ACL.
std::string NotOpenableFacts(const std::string& node) {
  std::string facts;
  const std::optional<std::string> rule = InstalledUdevRule();
  facts += rule ? "The udev rule is installed (" + *rule + ")" : std::string("The udev rule is not installed");
  const std::optional<bool> tagged = UaccessTagged(node);
  if (!tagged) {
    facts += ", and udev has no record of " + node + ".";
  } else {
    facts += *tagged ? ", and udev tagged the node uaccess." : ", but udev has not tagged the node uaccess.";
  }
  facts += " " + SessionFacts();
  facts += UserAclEntry(node) ? " The node's ACL names this user." : " The node's ACL does not name this user.";
  return facts;
}

std::optional<std::string> HolderOf(const std::string& node) {
  // With a simulator there are no hidraw nodes of ours to look through, so no holder is named.
  if (!HidSimulatorSocket().empty()) return std::nullopt;
  return HidrawNodes(SystemHidrawRoots().sysfs).OtherHolder(node);
}
#endif

bool IsPermission(int error) { return error == EACCES || error == EPERM; }

// A system that cannot tell why (0) is taken at its most common cause, a permission.
ConnectionCause CauseOfOpenError(const UsbKeyboardInfo& keyboard) {
  // Example: ENOENT or EIO gives NodeUnusable, while EACCES or EPERM gives NotOpenable.
  return keyboard.openError == 0 || IsPermission(keyboard.openError) ? ConnectionCause::NotOpenable
                                                                     : ConnectionCause::NodeUnusable;
}

// Another transfer of ours (the lock is taken) or another program (the node is open) holds the keyboard; the hold
// taken to find out goes at once.
std::optional<ConnectionCheck> HeldCheck(HidSystem& hid, const std::string& path) {
  const HoldResult hold = hid.Hold(path);
  // Only Busy is a finding; a hold that was taken lives in `hold` and is dropped when this
  // function returns.
  if (hold.status != HoldStatus::Busy) return std::nullopt;
  if (!hold.holder.empty()) {
    // The period is added here and cut off again by ExplainNoUsbKeyboard.
    return Problem(path, HeldByProgramMessage(hold.holder) + ".", ConnectionCause::HeldByProgram,
                   HolderFacts(hold.holder));
  }
  std::string holder;
#ifndef _WIN32
  // The lock does not say who holds it; the process that has the node open does.
  holder = HolderOf(path).value_or("");
#endif
  return Problem(path, "Another transfer is running on this keyboard.", ConnectionCause::HeldByTransfer,
                 HolderFacts(holder));
}

}  // namespace

ConnectionReport CheckConnection(HidSystem& hid) {
  ConnectionReport report;
#ifdef _WIN32
  const std::string simulator;
#else
  // Below, an empty simulator means the system's own devices are used; on Windows it is always
  // empty.
  const std::string simulator = HidSimulatorSocket();
  if (simulator.empty()) {
    report.checks.push_back(Ok("simulator", "ZARVO_HID_SIM is not set: USB keyboards are looked for through hidraw."));
  } else if (!SocketAnswers(simulator)) {
    report.checks.push_back(Problem("simulator", "ZARVO_HID_SIM names " + simulator + ", and nothing answers there.",
                                    ConnectionCause::SimulatorSilent, SocketFacts(simulator)));
  } else {
    report.checks.push_back(Ok("simulator", "ZARVO_HID_SIM names " + simulator + ", and a simulator answers there."));
  }
  // The udev rule only matters for real hidraw nodes, so it is not checked when a simulator is
  // named.
  if (simulator.empty()) {
    const std::optional<std::string> rule = InstalledUdevRule();
    if (rule) {
      report.checks.push_back(Ok("udev rule", "The udev rule is installed (" + *rule + ")."));
    } else if (::geteuid() == 0) {
      report.checks.push_back(Ok("udev rule", "The udev rule is not installed; root opens the nodes without it."));
    } else {
      ConnectionCheck missing = Problem("udev rule", "The udev rule 70-zarvo-keyboard.rules is not installed.",
                                        ConnectionCause::NotOpenable);
      missing.fix = "Without it only root may open the keyboard: install the package's rule (it goes to "
                    "/lib/udev/rules.d/70-zarvo-keyboard.rules), then unplug and replug the keyboard.";
      report.checks.push_back(std::move(missing));
    }
  }
#endif
  const UsbKeyboardScan scan = ScanUsbKeyboards(hid);
  if (scan.listFailed) {
    // When a simulator is named, a failed list means it did not answer; otherwise the system's
    // device list failed and the socket fact is empty.
    const ConnectionCause cause = simulator.empty() ? ConnectionCause::NoKeyboard : ConnectionCause::SimulatorSilent;
    report.checks.push_back(Problem("USB keyboards",
                                    std::string("The list of USB devices cannot be had: ") + std::strerror(scan.errorCode) + ".",
                                    cause, SocketFacts(simulator)));
  } else if (scan.keyboards.empty()) {
    report.checks.push_back(Problem("USB keyboards", "No USB keyboard of this kind is present.", ConnectionCause::NoKeyboard));
  } else {
    report.checks.push_back(Ok("USB keyboards", std::to_string(scan.keyboards.size()) + " present."));
  }
  // Each keyboard adds exactly one check: held first, then not openable, otherwise Ok; a held
  // keyboard is not checked for openability.
  for (const UsbKeyboardInfo& keyboard : scan.keyboards) {
    if (std::optional<ConnectionCheck> held = HeldCheck(hid, keyboard.path)) {
      report.checks.push_back(std::move(*held));
      continue;
    }
    if (!keyboard.openable) {
      std::string facts;
#ifndef _WIN32
      // Facts are gathered only for a permission error on a real node; an openError of 0 still
      // maps to NotOpenable, but without facts.
      if (simulator.empty() && IsPermission(keyboard.openError)) facts = NotOpenableFacts(keyboard.path);
#endif
      report.checks.push_back(Problem(keyboard.path, CannotOpenMessage(keyboard) + ".", CauseOfOpenError(keyboard),
                                      NodeFacts(keyboard.path, facts)));
      continue;
    }
    report.checks.push_back(Ok(keyboard.path, "This user can open it, and nothing else holds it."));
    // One reachable keyboard is enough, and a later keyboard that fails does not clear the flag.
    report.usbReachable = true;
  }
#ifdef _WIN32
  report.checks.push_back({"not checked on Windows", CheckStatus::NotApplicable,
                           "The udev rule, the login session's access, other programs' open devices, the simulator "
                           "and the port service socket are Linux's; on Windows the port driver is checked by a "
                           "transfer.",
                           std::nullopt, {}});
#else
  const std::string port = KbportSocketPath();
  // This check runs on every Linux run, with or without a simulator; ps2Reachable only means
  // something accepts the connection.
  if (SocketAnswers(port)) {
    report.checks.push_back(Ok("PS/2 port service", "A port service answers at " + port + "."));
    report.ps2Reachable = true;
  } else {
    report.checks.push_back(Problem("PS/2 port service", "Nothing answers at " + port + ".",
                                    ConnectionCause::PortServiceMissing, SocketFacts(port)));
  }
#endif
  return report;
}

std::vector<std::string> ExplainNoUsbKeyboard(HidSystem& hid, const std::string& devicePath) {
  const std::string simulator = HidSimulatorSocket();
  const UsbKeyboardScan scan = ScanUsbKeyboards(hid);
  if (scan.listFailed) {
    if (!simulator.empty()) return {ExplainCause(ConnectionCause::SimulatorSilent, SocketFacts(simulator))};
    return {ExplainCause(ConnectionCause::NoKeyboard)};
  }
  // A simulator that answers without the keyboard asked for was started so (--no-keyboard, a fault, fewer
  // keyboards); nothing on this machine to fix.
  if (!simulator.empty()) return {};
  for (const UsbKeyboardInfo& keyboard : scan.keyboards) {
    // An empty devicePath examines every keyboard; otherwise only the one with that path is
    // examined. The first keyboard with a problem decides the answer.
    if (!devicePath.empty() && keyboard.path != devicePath) continue;
    if (const std::optional<ConnectionCheck> held = HeldCheck(hid, keyboard.path)) {
      if (held->cause == ConnectionCause::HeldByProgram) {
        // The first line is the holder's refusal without the period HeldCheck added; the second is
        // its cause and fix.
        return {held->detail.substr(0, held->detail.size() - 1), held->fix};
      }
      return {std::string(kKeyboardBusyMessage), held->fix};
    }
    if (!keyboard.openable) {
      std::string facts;
#ifndef _WIN32
      if (simulator.empty() && IsPermission(keyboard.openError)) facts = NotOpenableFacts(keyboard.path);
#endif
      return {ExplainCause(CauseOfOpenError(keyboard), NodeFacts(keyboard.path, facts))};
    }
  }
  // Reached when no keyboard matched, or when every matching keyboard is free and openable.
  return {ExplainCause(ConnectionCause::NoKeyboard)};
}

std::string ExplainNoPortService() {
#ifdef _WIN32
  return {};
#else
  // Empty on Windows, where the port driver is not a socket service.
  return ExplainCause(ConnectionCause::PortServiceMissing, SocketFacts(KbportSocketPath()));
#endif
}

}  // namespace zarvo
