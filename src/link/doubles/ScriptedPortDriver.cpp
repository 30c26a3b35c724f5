/*
 * Records every request, even while closed, and hands out queued replies in order; a closed driver
 * or an empty queue gives an empty reply.
 */
#include "doubles/ScriptedPortDriver.h"

namespace zarvo {

bool ScriptedPortDriver::Open() {
  isOpen = openSucceeds;
  return isOpen;
}

PortReply ScriptedPortDriver::Control(const PortBuffer& input) {
  requests.push_back(input);
  if (!isOpen || replies.empty()) return {};
  PortReply reply = replies.front();
  replies.pop_front();
  return reply;
}

}  // namespace zarvo
