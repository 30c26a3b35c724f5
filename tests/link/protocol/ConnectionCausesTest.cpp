// The table of connection causes: complete, in sentences, and with the facts of a case put in.
#include "protocol/ConnectionCauses.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace zarvo {
namespace {

using enum ConnectionCause;

// Each row must sit at the index of its own cause, so the table can be looked up by casting a
// cause to an index.
TEST(ConnectionCausesTest, EveryCauseHasItsRowInEnumOrderWithFullSentences) {
  const auto table = ConnectionCauseTable();
  // Counting rows as DeviceLost + 1 makes DeviceLost the last cause; a cause added after it would
  // fail here until this line changes.
  ASSERT_EQ(table.size(), static_cast<std::size_t>(DeviceLost) + 1);
  std::set<std::string_view> titles;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ConnectionCauseEntry& entry = table[i];
    SCOPED_TRACE(entry.title);
    EXPECT_EQ(static_cast<std::size_t>(entry.cause), i);
    // Comparing addresses, not contents, requires CauseEntry to return a reference into this same
    // table rather than a row of its own.
    EXPECT_EQ(&CauseEntry(entry.cause), &entry);
    // std::set::insert reports false in second when the title is already present, which catches
    // two rows sharing one title.
    EXPECT_TRUE(titles.insert(entry.title).second) << "two causes with one title";
    for (const std::string_view sentence : {entry.recognised, entry.why, entry.fix}) {
      ASSERT_FALSE(sentence.empty());
      // A sentence may also open with a placeholder in braces, which ExplainCause later replaces
      // with a fact.
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(sentence.front())) || sentence.front() == '{') << sentence;
      EXPECT_EQ(sentence.back(), '.') << sentence;
    }
  }
}

TEST(ConnectionCausesTest, TheBrowsersCausesAreTheBrowsersAndTheRestTheDesktops) {
  // Exactly these five causes must be marked as browser causes; every other cause must carry a
  // different CauseWhere.
  const std::set<ConnectionCause> browser{NotSecureContext, NoWebHid, ChooserClosed, OpenRefused, DeviceLost};
  for (const ConnectionCauseEntry& entry : ConnectionCauseTable()) {
    SCOPED_TRACE(entry.title);
    EXPECT_EQ(entry.where == CauseWhere::Browser, browser.count(entry.cause) == 1);
  }
}

TEST(ConnectionCausesTest, TheFactsOfACaseArePutInAndGeneralWordsStandForMissingOnes) {
  struct Case {
    ConnectionCause cause;
    CauseFacts facts;
    std::string contains;
  };
  // An empty string stands for a fact that is not known, as the cases built with {} show.
  const auto facts = [](std::string node, std::string holder, std::string socket, std::string details) {
    CauseFacts made;
    made.node = std::move(node);
    made.holder = std::move(holder);
    made.socket = std::move(socket);
    made.details = std::move(details);
    return made;
  };
  // When a fact is missing, the expected fragment holds the general words that take its place,
  // such as "the keyboard's device node" for a node that is not given.
  const Case cases[] = {
      {NotOpenable, facts("/dev/hidraw3", "", "", ""), "This user may not open /dev/hidraw3: "},
      {NotOpenable, {}, "This user may not open the keyboard's device node: "},
      {NotOpenable, facts("/dev/hidraw3", "", "", "The udev rule is not installed."),
       "has no seat. The udev rule is not installed. Run the command as root"},
      {HeldByProgram, facts("", "chromium (pid 42)", "", ""), "chromium (pid 42) has the keyboard's device node open"},
      {HeldByProgram, {}, "Another program has the keyboard's device node open"},
      {HeldByTransfer, facts("", "zarvo-cli (pid 7)", "", ""), "is running on this keyboard (zarvo-cli (pid 7))."},
      {HeldByTransfer, {}, "is running on this keyboard. Wait"},
      {SimulatorSilent, facts("", "", "/tmp/s/hid.sock", ""), "Start the simulator (zarvo-kbsim --hid /tmp/s/hid.sock)"},
      {PortServiceMissing, facts("", "", "/run/zarvo/kbport.sock", ""), "No port service answers at /run/zarvo/kbport.sock"},
  };
  for (const Case& c : cases) {
    const std::string text = ExplainCause(c.cause, c.facts);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find(c.contains), std::string::npos);
    // Every placeholder must have been replaced, whether or not its fact was given.
    EXPECT_EQ(text.find('{'), std::string::npos) << "a placeholder left";
  }
}

TEST(ConnectionCausesTest, EveryCauseReadsWithoutFacts) {
  for (const ConnectionCauseEntry& entry : ConnectionCauseTable()) {
    // Called with no facts, each explanation must still read as a finished sentence ending in a
    // full stop.
    const std::string text = ExplainCause(entry.cause);
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    EXPECT_EQ(text.back(), '.') << text;
  }
}

TEST(ConnectionCausesTest, TheRefusalNamesTheProgramInTheseWords) {
  // Unlike the table's sentences, this message starts in lower case and puts the program's name
  // after a colon.
  EXPECT_EQ(HeldByProgramMessage("sleep (pid 123)"), "another program has this keyboard open: sleep (pid 123)");
}

}  // namespace
}  // namespace zarvo
