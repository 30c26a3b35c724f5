#pragma once
#include <deque>
#include <vector>

#include "protocol/PortDriver.h"

namespace zarvo {

// Test double: records every request and answers from a queue of replies (a failed request once it is empty).
class ScriptedPortDriver final : public PortDriver {
 public:
  bool openSucceeds = true;
  bool isOpen = false;
  std::deque<PortReply> replies;
  std::vector<PortBuffer> requests;

  bool Open() override;
  void Close() override { isOpen = false; }
  PortReply Control(const PortBuffer& input) override;
  // Another program holds the keyboard on the port: a hold is refused.
  bool heldElsewhere = false;
  HoldResult Hold() override { return {heldElsewhere ? HoldStatus::Busy : HoldStatus::Held, nullptr, {}}; }
};

}  // namespace zarvo
