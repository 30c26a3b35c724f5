/*
 * Keeps one table of connection causes, each with where it applies, a title, what is seen, why it
 * happens and what fixes it. The why and fix texts carry {name} placeholders that Fill replaces
 * from CauseFacts, with general wording wherever a fact is empty. CauseEntry reads the table by
 * the enum's number, so the entry at index n must be the one for cause n. ExplainCause joins why,
 * the optional details and the fix into one message, and ConnectionHelpText joins those messages
 * for every cause of one place.
 */
#include "protocol/ConnectionCauses.h"

#include <array>

namespace zarvo {
namespace {

using enum ConnectionCause;
using enum CauseWhere;

// The fixes name what the user can do themselves first; where only an administrator can help, they say so, and the
// group rule is offered as the choice it is: it gives every member of the group the keyboard's device, on every
// session, remote ones included.
constexpr std::array kTable{
    ConnectionCauseEntry{
        NoKeyboard, Desktop, "No keyboard present",
        "The system lists no USB device with the keyboard's vendor and product id.",
        "No keyboard of this kind is plugged in, or its cable or hub does not pass it on.",
        "Plug the keyboard in directly (not through a hub) and check that the system lists it (lsusb on Linux, the "
        "Device Manager on Windows)."},
    ConnectionCauseEntry{
        NotOpenable, Desktop, "Not openable by this user",
        "The keyboard is listed, but opening {node} is refused.",
        "This user may not open {node}: the udev rule gives access only to the user of the active seat session (the "
        "one at the machine's screen and keyboard), and a remote or service user (SSH, Ansible, a cron job) has no "
        "seat.",
        "Run the command as root (sudo, or become: true in Ansible), or work at the machine's own seat; an administrator "
        "may instead add a group rule (see Troubleshooting in the README), which lets every member of one chosen group "
        "open the keyboard from any session, remote ones included; where the udev rule is missing, install it, then "
        "unplug and replug the keyboard."},
    ConnectionCauseEntry{
        NodeUnusable, Desktop, "Node not usable",
        "The keyboard is listed, but opening {node} fails for another reason than permission.",
        "The system lists {node} as the keyboard but does not open it as a device: the keyboard went away meanwhile, "
        "or the node is no HID device.",
        "Unplug and replug the keyboard, then try again; if it stays so, look for the keyboard's errors in the "
        "system's log (journalctl -k on Linux)."},
    ConnectionCauseEntry{
        HeldByTransfer, Desktop, "Held by another transfer",
        "Another Zarvo program holds the lock on the keyboard's device nodes.",
        "Another transfer of Zarvo (the editor or another zarvo-cli) is running on this keyboard{holder_of}.",
        "Wait until that transfer ends, then try again."},
    ConnectionCauseEntry{
        HeldByProgram, Desktop, "Held by another program",
        "A process other than this one has the keyboard's device node open.",
        "{holder} has the keyboard's device node open, and a transfer beside it would mix its reports with ours.",
        "Close that program (a browser tab using the keyboard, another configurator), then try again."},
    ConnectionCauseEntry{
        SimulatorSilent, Desktop, "Simulator not answering",
        "ZARVO_HID_SIM is set, but nothing answers at its socket.",
        "ZARVO_HID_SIM names the keyboard simulator's socket{socket_named}, and no simulator answers there, so real "
        "keyboards are not looked for.",
        "Start the simulator (zarvo-kbsim --hid {socket_arg}), or unset ZARVO_HID_SIM to reach real keyboards."},
    ConnectionCauseEntry{
        PortServiceMissing, Desktop, "No PS/2 port service",
        "Nothing accepts a connection at the port service's socket.",
        "No port service answers at {socket}: on Linux the PS/2 port is served by a program listening on that socket, "
        "and this project ships only the simulator's (zarvo-kbsim --kbport), not a driver for a real port.",
        "Start the port service (or zarvo-kbsim --kbport {socket_arg}), or set ZARVO_KBPORT to the socket it listens "
        "on; "
        "for a real keyboard use its USB link."},
    ConnectionCauseEntry{
        NotSecureContext, Browser, "Page not in a secure context",
        "The page was loaded over plain HTTP from a host name other than localhost.",
        "The page is served over plain HTTP, and browsers give the keyboard link (WebHID) and the file pickers only to "
        "pages served over HTTPS or from localhost.",
        "Open the page over HTTPS, or from localhost on the machine that serves it."},
    ConnectionCauseEntry{
        NoWebHid, Browser, "No WebHID in this browser",
        "The browser has no navigator.hid.",
        "This browser has no WebHID, the interface through which a page reaches a USB keyboard.",
        "Use a desktop browser that has WebHID (Chrome, Edge or Opera), or the desktop editor."},
    ConnectionCauseEntry{
        ChooserClosed, Browser, "Chooser closed",
        "The browser's device chooser ended without a device.",
        "The device chooser was closed without picking a keyboard, or it listed none because no keyboard of this kind "
        "is plugged in.",
        "Plug the keyboard in, start the transfer again and pick the keyboard in the chooser."},
    ConnectionCauseEntry{
        OpenRefused, Browser, "Device refused to open",
        "Opening the picked device failed (NotAllowedError, InvalidStateError or NetworkError).",
        "The keyboard could not be opened: another tab or program has it open, this user may not open it (on Linux, "
        "the udev rule is missing), or on macOS the browser has not been granted Input Monitoring.",
        "Close other tabs and programs that use the keyboard; on Linux install the udev rule; on macOS allow the "
        "browser in System Settings, Privacy & Security, Input Monitoring; then try again."},
    ConnectionCauseEntry{
        DeviceLost, Browser, "Device lost during a transfer",
        "The device was disconnected, or stopped answering, while a transfer ran.",
        "The keyboard went away during the transfer (unplugged, or reset by the system), so it may hold part of the "
        "image.",
        "Plug the keyboard in again and repeat the transfer; after a write that broke off, write it again."},
};

// Every occurrence of "{name}" is replaced; the next search starts after the inserted value, so a
// value that holds the key is not replaced again and the loop ends. Put("a {node} b {node}",
// "node", "X") gives "a X b X". A name absent from the text returns it unchanged.
std::string Put(std::string_view text, std::string_view name, const std::string& value) {
  std::string result(text);
  const std::string key = "{" + std::string(name) + "}";
  for (std::size_t at = result.find(key); at != std::string::npos; at = result.find(key, at + value.size())) {
    result.replace(at, key.size(), value);
  }
  return result;
}

// Each placeholder gets the fact or a general wording. With holder "editor (pid 42)",
// "{holder_of}" becomes " (editor (pid 42))"; with no holder it vanishes and "{holder}" becomes
// "Another program". With no socket, "{socket_named}" vanishes, "{socket_arg}" becomes "SOCKET" so
// the command still reads as a template, and "{socket}" becomes "its socket". The braces keep
// "{socket}" from matching inside "{socket_named}" or "{socket_arg}", and "{holder}" from matching
// inside "{holder_of}".
std::string Fill(std::string_view text, const CauseFacts& facts) {
  std::string result = Put(text, "node", facts.node.empty() ? "the keyboard's device node" : facts.node);
  result = Put(result, "holder", facts.holder.empty() ? "Another program" : facts.holder);
  result = Put(result, "holder_of", facts.holder.empty() ? "" : " (" + facts.holder + ")");
  result = Put(result, "socket_named", facts.socket.empty() ? "" : " " + facts.socket);
  result = Put(result, "socket_arg", facts.socket.empty() ? "SOCKET" : facts.socket);
  result = Put(result, "socket", facts.socket.empty() ? "its socket" : facts.socket);
  return result;
}

}  // namespace

// The whole table in enum order, for callers that list every cause.
std::span<const ConnectionCauseEntry> ConnectionCauseTable() { return kTable; }

// The index is not checked: the cause's number must be below the table's size.
const ConnectionCauseEntry& CauseEntry(ConnectionCause cause) { return kTable[static_cast<std::size_t>(cause)]; }

// The message is why, then the details if any, then the fix, each joined by one space; for
// NotOpenable with node "/dev/hidraw3", both "{node}" in the why and the one in the fix become
// "/dev/hidraw3".
std::string ExplainCause(ConnectionCause cause, const CauseFacts& facts) {
  const ConnectionCauseEntry& entry = CauseEntry(cause);
  std::string text = Fill(entry.why, facts);
  if (!facts.details.empty()) text += " " + facts.details;
  return text + " " + Fill(entry.fix, facts);
}

// Causes are listed in table order, each as a blank line, its title and its explanation with
// default facts, so placeholders take their general wording. A Browser list also takes NoKeyboard,
// whose entry is marked Desktop.
std::string ConnectionHelpText(CauseWhere where) {
  std::string text = "When the keyboard cannot be reached, the message says why and what to do:";
  for (const ConnectionCauseEntry& entry : kTable) {
    if (entry.where != where && !(where == Browser && entry.cause == NoKeyboard)) continue;
    text += "\n\n" + std::string(entry.title) + ": " + ExplainCause(entry.cause);
  }
  return text;
}

// The holder text is appended as given, such as FileHolder::Describe's "NAME (pid N)".
std::string HeldByProgramMessage(std::string_view holder) {
  return "another program has this keyboard open: " + std::string(holder);
}

}  // namespace zarvo
