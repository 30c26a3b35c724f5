#pragma once
// The POSIX advisory lock (flock) behind the keyboard holds of the hidraw nodes and of the simulator: one lock per
// open file, so it conflicts between processes and between two opens in one process alike, and the system drops
// it when the process ends.
#include <string>
#include <vector>

#include "protocol/KeyboardHold.h"

namespace zarvo {

// What a file of ours this user may not open means for the hold.
enum class UnopenableLock {
  Refuse,    // a lock file beside what is transferred through: without its lock the transfer is unguarded
  PassOver,  // the device node itself: no transfer of this user can go through it, and its own open names why
};

// Locks every file of `paths` without waiting, in the order given (every holder uses one order, so two of them
// never hold a part each for long). A file that is not there is passed over: nobody can transfer through it either.
// Busy, with nothing held, when another open file holds any of them, or when one cannot be opened (no permission)
// and `unopenable` is Refuse: a lock that cannot be taken guards nothing.
HoldResult LockFiles(const std::vector<std::string>& paths, UnopenableLock unopenable = UnopenableLock::Refuse);

}  // namespace zarvo
