// What the editor and the command line tell the user when the PS/2 link opens.
#include "protocol/LinkMessages.h"

#include <gtest/gtest.h>

#include "protocol/CKBIO.h"

namespace zarvo {
namespace {

TEST(LinkMessages, EachPs2OpenResultHasItsMessage) {
  struct Case {
    KBDriverOpenResult result;
    std::string_view text;
    bool driverMissing;
  };
  const Case cases[] = {
      {KBDriverOpenResult::Opened, "", false},
      {KBDriverOpenResult::NoDeviceOpened, "", false},
      {KBDriverOpenResult::VersionUnreadable, "Get wrong system information\nExit.Then, try again please", false},
      {KBDriverOpenResult::DriverUnavailable, "Can't open the KB driver", true},
  };
  for (const Case& c : cases) {
    const Ps2OpenMessage message = MessageForPs2Open(c.result);
    EXPECT_EQ(message.text, c.text) << static_cast<int>(c.result);
    EXPECT_EQ(message.driverMissing, c.driverMissing) << static_cast<int>(c.result);
  }
}

}  // namespace
}  // namespace zarvo
