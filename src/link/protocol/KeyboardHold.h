#pragma once
// Holding a keyboard against every other transfer, in this process and in others: the editor, another zarvo-cli,
// root's or the seat user's. Two transfers on one keyboard interleave their packages; one transfer's reads then
// collect the other's replies, each with a valid check byte, and a backup comes out as a mix that no check
// notices. A hold is taken without waiting (a keyboard that another transfer holds is reported, never waited for)
// and is the system's advisory lock where there is one, so it goes with the process however the process ends.
#include <memory>
#include <string>

namespace zarvo {

enum class HoldStatus {
  Held,  // this transfer has the keyboard; also where the system offers nothing to take
  Busy,  // another transfer holds it, or another program has it open (`holder` names that program)
};

// The keyboard is released when this goes.
class KeyboardHold {
 public:
  virtual ~KeyboardHold() = default;
};

struct HoldResult {
  HoldStatus status = HoldStatus::Held;
  std::unique_ptr<KeyboardHold> hold;  // null when nothing was taken
  // Busy because a program that takes no hold has the device open: "NAME (pid N)". Empty for a transfer of ours.
  std::string holder;
};

}  // namespace zarvo
