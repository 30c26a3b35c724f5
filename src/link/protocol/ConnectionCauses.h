#pragma once
// Why a keyboard cannot be reached, and what to do about it: one table for the command line, both editors and the
// README, so every place that meets a cause names it in the same words. The system's own messages ("There is no TQ
// series keyboard connected!") stay as they are; a cause's text follows them.
#include <span>
#include <string>
#include <string_view>

namespace zarvo {

enum class ConnectionCause {
  NoKeyboard,          // no device with our vendor and product id is present
  NotOpenable,         // present, but this user may not open its node
  NodeUnusable,        // present, but its node fails to open for another reason than permission
  HeldByTransfer,      // another transfer of ours holds it (the flock of its nodes)
  HeldByProgram,       // another program has its node open
  SimulatorSilent,     // ZARVO_HID_SIM names a socket that does not answer
  PortServiceMissing,  // nothing serves the PS/2 port's socket, or it refuses
  NotSecureContext,    // the page is served over plain HTTP from a host name
  NoWebHid,            // the browser has no WebHID
  ChooserClosed,       // the browser's device chooser was closed without a pick
  OpenRefused,         // the browser could not open the picked device
  DeviceLost,          // the device went away during a transfer
};

enum class CauseWhere { Desktop, Browser };

struct ConnectionCauseEntry {
  ConnectionCause cause;
  CauseWhere where;
  std::string_view title;       // a few words, for a list or a table heading
  std::string_view recognised;  // how the program tells this cause, in a full sentence
  std::string_view why;         // the cause, in a full sentence; may hold {placeholders}
  std::string_view fix;         // what to do, in a full sentence; may hold {placeholders}
};

// Every cause, in the order of the enum.
std::span<const ConnectionCauseEntry> ConnectionCauseTable();
const ConnectionCauseEntry& CauseEntry(ConnectionCause cause);

// The facts a cause's sentences name where a check found them; an empty fact leaves its general words.
struct CauseFacts {
  std::string node;     // "/dev/hidraw3"
  std::string holder;   // "NAME (pid N)"
  std::string socket;   // the simulator's or the port service's socket
  std::string details;  // what a check saw (the udev rule, the seat session, the ACL)
};

// "CAUSE FIX" as one paragraph, with the facts put in; details, when given, between the two.
std::string ExplainCause(ConnectionCause cause, const CauseFacts& facts = {});

// The Help entry "Keyboard connection": every cause a user of that front end can meet, each as "TITLE: CAUSE FIX",
// a blank line between them. A page also meets the absent keyboard.
std::string ConnectionHelpText(CauseWhere where);
inline constexpr std::string_view kConnectionHelpCaption = "Keyboard connection";

// The refusal of a transfer when another program has the keyboard open: "another program has this keyboard open:
// NAME (pid N)".
std::string HeldByProgramMessage(std::string_view holder);

}  // namespace zarvo
