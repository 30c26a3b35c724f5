// Cut, Copy and Paste of the selected key's content through a clipboard in memory.
#include <string>

#include "KeyboardViewFixture.h"
#include "commands/CommandIds.h"
#include "testing/MemoryClipboard.h"
#include "typing/ClipboardCommands.h"

namespace zarvo::testing {
namespace {

using namespace command;

class ClipboardCommandsTest : public ViewTest {
 protected:
  // The base setup runs first so that the view, document and front-end records exist before the
  // clipboard commands are installed on that view.
  void SetUp() override {
    ViewTest::SetUp();
    InstallClipboardCommands(View(), clipboard_, ui_);
  }
  // A command whose update handler gives no answer counts as disabled.
  bool Enabled(CommandId id) { return View().OnUpdateCommand(id).value_or(CommandState{false, false}).enabled; }
  // Key numbers start at 1, so key number 1 is index 0 of the per-key arrays.
  std::size_t SelectedIndex() { return static_cast<std::size_t>(State().selectedKeyNumber - 1); }
  // Fills another key so that exactly `space` bytes are left.
  void LeaveSpace(int space) {
    // The filler goes into key 2, or key 3 when key 2 is the selected one, so the selected key's
    // content is never overwritten.
    std::string& other = TextOfKeyNumber(State().selectedKeyNumber == 2 ? 3 : 2);
    // Worked example: with 10 bytes left and "other" holding 4, it gets 10 + 4 - 2 = 12 bytes,
    // leaving 2. A negative `space` overfills the template, as the fit test uses.
    other.assign(static_cast<std::size_t>(Doc().SpaceLeft() + static_cast<int>(other.size()) - space), 'x');
    ASSERT_EQ(Doc().SpaceLeft(), space);
  }
};

// The clipboard holds the key text form; bytes from 0x80 travel as their Latin-1 characters, and come back as the
// same bytes.
TEST(ClipboardText, KeyTextBytesAreLatin1Characters) {
  // Bracketed words and plain ASCII pass through unchanged.
  EXPECT_EQ(KeyTextToClipboardText("[F1][Delay5]A"), "[F1][Delay5]A");
  // Each byte from 0x80 up becomes a two-byte sequence, so the clipboard text grows by one byte
  // per such byte.
  EXPECT_EQ(KeyTextToClipboardText("\xE9\x80\xFF"), "\xC3\xA9\xC2\x80\xC3\xBF");
  EXPECT_EQ(ClipboardTextToKeyText("\xC3\xA9\xC2\x80\xC3\xBF"), std::string("\xE9\x80\xFF"));
  struct Refused {
    const char* what;
    std::string text;
  };
  // Each of these texts makes the conversion give an empty result rather than partial bytes.
  const Refused refused[] = {
      {"a character beyond Latin-1 (euro sign)", "\xE2\x82\xAC"},
      {"a NUL", std::string("a\0b", 3)},
      {"a lone continuation byte", "\x80"},
      {"a sequence cut short", "a\xC3"},
      {"an overlong form of 'A'", "\xC1\x81"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_FALSE(ClipboardTextToKeyText(r.text));
  }
}

TEST_F(ClipboardCommandsTest, CopyAndCutPutTheWholeContentThere) {
  // An empty key gives nothing to copy, so both commands are disabled.
  EXPECT_FALSE(Enabled(Copy));
  EXPECT_FALSE(Enabled(Cut));
  SelectedText() = "[F1][Delay5]A\xE9";
  // With the caret mid-text, Copy still takes the whole content, not just the part before the
  // caret.
  State().caret = 2;
  ASSERT_TRUE(Enabled(Copy));
  View().OnCommand(Copy);
  EXPECT_EQ(clipboard_.text, "[F1][Delay5]A\xC3\xA9");
  EXPECT_EQ(SelectedText(), "[F1][Delay5]A\xE9");
  EXPECT_FALSE(Doc().IsModified());

  // The clipboard is seeded so the check shows that Cut replaces what was there.
  clipboard_.text = "other";
  ASSERT_TRUE(Enabled(Cut));
  View().OnCommand(Cut);
  EXPECT_EQ(clipboard_.text, "[F1][Delay5]A\xC3\xA9");
  EXPECT_EQ(SelectedText(), "");
  EXPECT_EQ(State().caret, 0);
  EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ClipboardCommandsTest, PasteReplacesTheContentAndTheModeFollows) {
  // Paste stays disabled both with nothing on the clipboard and with an empty text on it.
  EXPECT_FALSE(Enabled(Paste));
  clipboard_.text = "";
  EXPECT_FALSE(Enabled(Paste));
  struct Case {
    const char* what;
    std::string clipboard;
    std::string expectedText;
    std::uint8_t expectedMode;
  };
  // The mode follows the pasted words: function-key or scan-code words switch the key to scan-code
  // mode, while ASCII control words and plain characters keep ASCII mode.
  const Case cases[] = {
      {"ASCII text", "[CR][Delay5]A", "[CR][Delay5]A", ViewState::kAsciiMode},
      {"function keys", "[F1][Delay5]", "[F1][Delay5]", ViewState::kScanCodeMode},
      {"scan codes", "[A][Enter]", "[A][Enter]", ViewState::kScanCodeMode},
      {"Latin-1 characters", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9", ViewState::kAsciiMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectedText() = "old content";
    // Each case starts in ASCII mode so that a switch is visible.
    State().keyModes[SelectedIndex()] = ViewState::kAsciiMode;
    Doc().SetModifiedFlag(false);
    clipboard_.text = c.clipboard;
    ASSERT_TRUE(Enabled(Paste));
    View().OnCommand(Paste);
    EXPECT_EQ(SelectedText(), c.expectedText);
    EXPECT_EQ(State().keyModes[SelectedIndex()], c.expectedMode);
    // The caret lands after the pasted bytes, so the Latin-1 case ends at 3, not 5.
    EXPECT_EQ(State().caret, static_cast<int>(c.expectedText.size()));
    EXPECT_TRUE(Doc().IsModified());
    // A paste clears the key's defined mark.
    EXPECT_EQ(Doc().definedMarks[SelectedIndex()], 0);
  }
  EXPECT_TRUE(ui_.Shown().empty());
  EXPECT_TRUE(status_.empty());
}

TEST_F(ClipboardCommandsTest, PasteRefusesWhatTypingWouldNot) {
  struct Case {
    const char* what;
    std::string clipboard;
    int space;  // left before the paste, with the key's old content "ab" (3 bytes) counted
    bool wrongWord;
    std::string status;
  };
  // Bad words raise a message box; overlong texts only set the status line. "abcd" needs 5 bytes
  // against 1 + 3 available, which is 1 too many; "abcdefgh" needs 9 against 3, which is 6 too
  // many.
  const Case cases[] = {
      {"an unknown word", "[NoSuchWord]", 100, true, ""},
      {"an unclosed bracket", "[F1", 100, true, ""},
      {"a character beyond Latin-1", "\xE2\x82\xAC", 100, true, ""},
      {"one byte too long", "abcd", 1, false, "Not pasted: the text is 1 byte too long for the space left in the template"},
      {"six bytes too long", "abcdefgh", 0, false,
       "Not pasted: the text is 6 bytes too long for the space left in the template"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_.ClearRecord();
    status_.clear();
    SelectedText() = "ab";
    LeaveSpace(c.space);
    Doc().SetModifiedFlag(false);
    // The snapshot lets each case prove that no key changed and that no undo step was made.
    const KeyTexts before = Doc().keyTexts;
    clipboard_.text = c.clipboard;
    View().OnCommand(Paste);
    EXPECT_EQ(Doc().keyTexts, before);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(View().CanUndo());
    if (c.wrongWord) {
      ASSERT_EQ(ui_.Shown().size(), 1u);
      EXPECT_EQ(ui_.Shown()[0].text, "Wrong function word or scan code word!!");
      EXPECT_TRUE(status_.empty());
    } else {
      EXPECT_TRUE(ui_.Shown().empty());
      EXPECT_EQ(status_, std::vector<std::string>{c.status});
    }
  }
}

// Exactly filling the space left is a fit; a template already too full still takes a shorter text.
TEST_F(ClipboardCommandsTest, PasteFitsToTheLastByte) {
  SelectedText() = "ab";
  // 2 left plus the 3 bytes of "ab" give 5, exactly what "abcd" takes, so 0 remain.
  LeaveSpace(2);
  clipboard_.text = "abcd";
  View().OnCommand(Paste);
  EXPECT_EQ(SelectedText(), "abcd");
  EXPECT_EQ(Doc().SpaceLeft(), 0);

  // At -3 the template is overfull; replacing "abcd" (5 bytes) with "a" (2 bytes) frees 3 and
  // brings it back to 0.
  LeaveSpace(-3);
  clipboard_.text = "a";
  View().OnCommand(Paste);
  EXPECT_EQ(SelectedText(), "a");
  EXPECT_EQ(Doc().SpaceLeft(), 0);
  EXPECT_TRUE(status_.empty());
}

// TQ480: the KeyLock key's pair takes the pasted text as well, and its bytes count.
TEST_F(ClipboardCommandsTest, PasteIntoTheKeyLockKeyFillsItsPair) {
  int position = 0;
  while (position < Doc().KeyCount() && Doc().KeyNumberAt(position) != 161) ++position;
  ASSERT_LT(position, Doc().KeyCount());
  State().selectedPosition = position;
  State().selectedKeyNumber = 161;
  clipboard_.text = "[F3]";
  View().OnCommand(Paste);
  EXPECT_EQ(TextOfKeyNumber(161), "[F3]");
  // Key 122 is the pair and receives the same text.
  EXPECT_EQ(TextOfKeyNumber(122), "[F3]");
  // Cut empties the pair as well.
  View().OnCommand(Cut);
  EXPECT_EQ(TextOfKeyNumber(122), "");
}

}  // namespace
}  // namespace zarvo::testing
