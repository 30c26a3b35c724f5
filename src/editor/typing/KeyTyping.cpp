/*
 * Turns key-down and key-up messages in the keyboard view into edits of the selected key's text.
 * TypeKeyDown strips the repeat and release bits from the key data, leaving the scan code with its
 * extended flag, and hands it to a one-use KeyDown that dispatches it. Right after ESC
 * (state.escPrefix), a key inserts its own bracketed word; otherwise it moves the caret, deletes,
 * or types an ASCII character or scan-code word according to the key's mode. Shift is tracked
 * across messages in state.shiftReleased: a Shift key-down clears it and TypeKeyUp sets it. The
 * clipboard and Key Edit commands also use SelectedKeyText, MarkSelectedKeyModified,
 * CopyKeyLockText and InsertAtCaret.
 */
#include "typing/KeyTyping.h"

#include <algorithm>
#include <string>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "input/KeyMessage.h"
#include "view/KeyboardView.h"
#include "view/DecimalGroups.h"
#include "view/KeySelection.h"

namespace zarvo {
namespace {

// Keys that only ever insert their own word, and only right after ESC.
struct WordKey {
  // Extended keys carry 0x100: 0x1D is Ctrl and 0x11D is RightCtrl.
  int key;  // scan code with the extended flag
  const char* word;
};

// Without a pending ESC, these keys do nothing: Dispatch returns after PrefixedWord whether or not
// it inserted the word.
constexpr WordKey kWordKeys[] = {
    {0x0F, "[Tab]"},        {0x1D, "[Ctrl]"},      {0x11D, "[RightCtrl]"}, {0x3A, "[CapsLock]"},
    {0x3B, "[F1]"},         {0x3C, "[F2]"},        {0x3D, "[F3]"},         {0x3E, "[F4]"},
    {0x3F, "[F5]"},         {0x41, "[F7]"},        {0x42, "[F8]"},         {0x43, "[F9]"},
    {0x57, "[F11]"},        {0x58, "[F12]"},       {0x45, "[PauseBreak]"}, {0x46, "[ScrollLk]"},
    {0x145, "[NumLock]"},   {0x149, "[PageUp]"},   {0x151, "[PageDown]"},  {0x152, "[Insert]"},
    {0x15B, "[Win]"},       {0x15C, "[RightWin]"}, {0x15D, "[Menu]"},
};

// Keypad keys that type their digit while Num Lock is on and otherwise move.
struct KeypadKey {
  int key;
  int digit;
};

// These are the non-extended keypad scan codes; their extended twins (0x147, 0x148 and so on) are
// handled in Dispatch's switch. digit is matched against vk::kNumpad0 + digit.
constexpr KeypadKey kKeypadKeys[] = {{0x47, 7}, {0x4F, 1}, {0x48, 8}, {0x50, 2}, {0x4B, 4}, {0x4D, 6}};

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Reads '\0' outside the text, so loops can test one step past either end.
char At(const std::string& text, int index) {
  return index >= 0 && index < Length(text) ? text[static_cast<std::size_t>(index)] : '\0';
}

// Made fresh for each key press. It holds references to the view state and the document plus the
// press's virtual key and Caps Lock; anything that must last between presses lives in ViewState.
class KeyDown {
 public:
  KeyDown(ViewState& state, CZarvoDoc& document, int virtualKey, bool capsLock)
      : s_(state), doc_(document), virtualKey_(virtualKey), capsLock_(capsLock) {}

  void Dispatch(int key) {
    switch (key) {
      // The first ESC only sets the prefix. An ESC while the prefix is pending inserts "[ESC]" and
      // leaves the prefix set, so ESC ESC ESC inserts the word twice.
      case 0x01:  // ESC
        if (WordAllowed()) {
          MarkSelectedKeyModified(s_, doc_);
          InsertAtCaret(s_, doc_, "[ESC]");
        }
        s_.escPrefix = true;
        return;
      case 0x0E:
        if (!PrefixedWord("[Backspace]")) Backspace();
        return;
      case 0x2A:
      case 0x36:
        // Without a pending ESC, a Shift press marks Shift as held until TypeKeyUp sees its
        // release.
        if (!PrefixedWord(key == 0x2A ? "[Shift]" : "[RightShift]")) s_.shiftReleased = false;
        return;
      case 0x147:
        if (!PrefixedWord("[Home]")) Home();
        return;
      case 0x14F:
        if (!PrefixedWord("[End]")) End();
        return;
      case 0x148:
        if (!PrefixedWord("[ArrowUp]")) NavigateView(s_, doc_, kUp);
        return;
      case 0x150:
        if (!PrefixedWord("[ArrowDown]")) NavigateView(s_, doc_, kDown);
        return;
      case 0x14B:
        if (!PrefixedWord("[ArrowLeft]")) LeftKey();
        return;
      case 0x14D:
        if (!PrefixedWord("[ArrowRight]")) RightKey();
        return;
      case 0x153:
        if (!PrefixedWord("[Delete]")) Delete();
        return;
      default:
        break;
    }
    // A word key that is not prefixed by ESC is swallowed here and does not fall through to
    // TypeCharacter.
    for (const WordKey& word : kWordKeys) {
      if (word.key == key) {
        PrefixedWord(word.word);
        return;
      }
    }
    for (const KeypadKey& keypad : kKeypadKeys) {
      if (keypad.key == key) {
        // When no digit is typed (Num Lock off, or the decimal display on), the keypad key moves
        // instead.
        if (!KeypadDigit(keypad.digit)) KeypadMovement(key);
        return;
      }
    }
    // Every key not matched above types a character or word.
    TypeCharacter();
  }

 private:
  bool Decimal() const { return s_.asciiDisplayMode; }
  bool AsciiKey() const { return s_.SelectedKeyInAsciiMode(); }
  bool ShiftHeld() const { return !s_.shiftReleased; }
  // Words are never inserted while the decimal display is on, whatever the ESC prefix.
  bool WordAllowed() const { return !Decimal() && s_.escPrefix; }
  std::string& Text() { return SelectedKeyText(s_, doc_); }

  // The key's own word right after ESC; false when the key does its other job.
  bool PrefixedWord(const char* word) {
    if (!WordAllowed()) return false;
    // The prefix is consumed only when a word is actually inserted.
    s_.escPrefix = false;
    MarkSelectedKeyModified(s_, doc_);
    InsertAtCaret(s_, doc_, word);
    return true;
  }

  // The ESC prefix neither matters nor changes here: a keypad with Num Lock on types digits.
  bool KeypadDigit(int digit) {
    // A virtual key equal to the keypad digit's own code is taken as Num Lock on. The decimal
    // display blocks digits here too, which sends the key to KeypadMovement.
    if (Decimal() || virtualKey_ != vk::kNumpad0 + digit) return false;
    // An ASCII key gets the digit character; a scan-code key gets the word, for example "[PAD7]".
    const std::string text = AsciiKey() ? std::string(1, static_cast<char>('0' + digit))
                                        : "[PAD" + std::to_string(digit) + "]";
    MarkSelectedKeyModified(s_, doc_);
    InsertAtCaret(s_, doc_, text);
    return true;
  }

  void KeypadMovement(int key) {
    switch (key) {
      case 0x47:
        Home();
        break;
      case 0x4F:
        End();
        break;
      case 0x48:
        NavigateView(s_, doc_, kUp);
        break;
      case 0x50:
        NavigateView(s_, doc_, kDown);
        break;
      case 0x4B:
        LeftKey();
        break;
      case 0x4D:
        RightKey();
        break;
      default:
        break;
    }
  }

  void LeftKey() {
    // With Shift held, the arrow goes to NavigateView instead of moving the caret inside the text.
    if (ShiftHeld()) {
      NavigateView(s_, doc_, kLeft);
    } else {
      Left();
    }
  }

  void RightKey() {
    if (ShiftHeld()) {
      NavigateView(s_, doc_, kRight);
    } else {
      Right();
    }
  }

  void Home() {
    s_.caret = 0;
    s_.codeDisplayCaret = 0;
    s_.caretColumn = 0;
  }

  // The text caret goes to the end. Outside the decimal display, only the column follows (capped
  // at kContentColumns) and codeDisplayCaret is left alone; inside it, the display caret and the
  // column go to the end of the decimal rendering.
  void End() {
    const int length = Length(Text());
    s_.caret = length;
    if (!Decimal()) {
      s_.caretColumn = std::min(length, kContentColumns);
      return;
    }
    const int displayLength = Length(ToDecimalDisplay(Text()));
    s_.codeDisplayCaret = displayLength;
    s_.caretColumn = std::min(displayLength, kContentColumns);
  }

  // Steps the display caret back to the "[" that opens the group it stands in.
  void Snap(const std::string& display) {
    // The column steps back with the display caret but stops at 0 on its own.
    while (s_.codeDisplayCaret > 0 && At(display, s_.codeDisplayCaret) != '[') {
      --s_.codeDisplayCaret;
      if (s_.caretColumn > 0) --s_.caretColumn;
    }
  }

  // With the decimal display on, the text caret stands in front of the character or word whose group the display
  // caret stands on, so that whatever is inserted there lands between two groups, never inside a word.
  void FollowDisplayCaret(const std::string& display) {
    // Counts the groups in front of the display caret and turns that count into a text index.
    s_.caret = TextCaretBeforeGroup(Text(), GroupsBefore(display, s_.codeDisplayCaret));
  }

  void Left() {
    if (!Decimal()) {
      // Outside the decimal display, the column and the text caret each stop at 0 on their own.
      if (s_.caretColumn > 0) --s_.caretColumn;
      if (s_.caret > 0) --s_.caret;
      return;
    }
    // A scan-code key in the decimal display does not move.
    if (!AsciiKey()) return;
    const std::string display = ToDecimalDisplay(Text());
    // One step back, then Snap to the "[" that opens the group now under the caret.
    if (s_.codeDisplayCaret > 0) --s_.codeDisplayCaret;
    if (s_.caretColumn > 0) --s_.caretColumn;
    Snap(display);
    FollowDisplayCaret(display);
  }

  void Right() {
    const int length = Length(Text());
    if (!Decimal()) {
      if (s_.caret < length) ++s_.caret;
      if (s_.caretColumn < kContentColumns && s_.caretColumn < length) ++s_.caretColumn;
      return;
    }
    if (!AsciiKey()) return;
    const std::string display = ToDecimalDisplay(Text());
    const int displayLength = Length(display);
    auto stepColumn = [&] {
      if (s_.caretColumn < kContentColumns && s_.caretColumn < displayLength) ++s_.caretColumn;
    };
    // The display caret steps at least once, then runs on to the next group's "[" or the display's
    // end. The column follows, capped at kContentColumns and the display length.
    if (s_.codeDisplayCaret < displayLength) ++s_.codeDisplayCaret;
    stepColumn();
    while (At(display, s_.codeDisplayCaret) != '[' && s_.codeDisplayCaret < displayLength) {
      ++s_.codeDisplayCaret;
      stepColumn();
    }
    FollowDisplayCaret(display);
  }

  void Backspace() {
    // At the start of the text nothing is erased, and the key is neither marked modified nor
    // copied to its KeyLock pair.
    if (s_.caret <= 0) return;
    std::string& text = Text();
    if (!Decimal()) {
      // Erases the byte just before the caret, which needs a column above 0 and a caret inside the
      // text.
      if (s_.caretColumn > 0 && s_.caret <= Length(text)) {
        text.erase(static_cast<std::size_t>(s_.caret - 1), 1);
        --s_.caret;
        --s_.caretColumn;
      }
    } else if (AsciiKey() && s_.caretColumn > 0) {
      // The display is taken before the erase so the display caret can snap to the group's "["; it
      // is rebuilt afterwards for the text caret.
      const std::string display = ToDecimalDisplay(text);
      if (s_.codeDisplayCaret > 0) --s_.codeDisplayCaret;
      --s_.caretColumn;
      Snap(display);
      // The group left of the caret goes whole: a word or an escaped bracket loses all its characters at once,
      // and only its own (an escape inside a word is a group of its own and stays).
      EraseDecimalGroup(text, GroupsBefore(display, s_.codeDisplayCaret));
      FollowDisplayCaret(ToDecimalDisplay(text));
    }
    // On the TQ480 the KeyLock key's pair gets the edited text, so both keys stay the same.
    CopyKeyLockText(s_, doc_);
    MarkSelectedKeyModified(s_, doc_);
  }

  void Delete() {
    std::string& text = Text();
    // A scan-code key in the decimal display erases nothing here but is still marked modified.
    if (!Decimal() || AsciiKey()) {
      // With the caret at the end of the text there is nothing to its right to delete.
      if (s_.caret >= 0 && s_.caret < Length(text)) {
        if (!Decimal()) {
          text.erase(static_cast<std::size_t>(s_.caret), 1);
        } else {
          // As with Backspace, the decimal display removes the whole group right of the caret.
          EraseDecimalGroup(text, GroupsBefore(ToDecimalDisplay(text), s_.codeDisplayCaret));
        }
      }
    }
    CopyKeyLockText(s_, doc_);
    MarkSelectedKeyModified(s_, doc_);
  }

  void TypeCharacter() {
    if (Decimal()) return;
    MarkSelectedKeyModified(s_, doc_);
    // ESC E and ESC F insert their prefix words before the space check below; InsertAtCaret still
    // refuses them when no space is left.
    if (s_.escPrefix && (virtualKey_ == vk::kLetterE || virtualKey_ == vk::kLetterF)) {
      // ESC E and ESC F put in the prefixes of extended and break codes.
      s_.escPrefix = false;
      InsertAtCaret(s_, doc_, virtualKey_ == vk::kLetterE ? "[0E0]" : "[0F0]");
      return;
    }
    // With no space left the key is dropped, and so is any pending ESC.
    if (doc_.SpaceLeft() <= 0) {
      s_.escPrefix = false;
      return;
    }
    // ASCII keys depend on Shift and Caps Lock; scan-code words name the key whatever the shift
    // state.
    const std::string text =
        AsciiKey() ? AsciiForKey(virtualKey_, ShiftHeld(), capsLock_) : ScanCodeWordForKey(virtualKey_);
    InsertAtCaret(s_, doc_, text);
    // Any typed character ends the ESC prefix, so ESC affects only the next key.
    s_.escPrefix = false;
  }

  ViewState& s_;
  CZarvoDoc& doc_;
  int virtualKey_;
  bool capsLock_;
};

}  // namespace

std::string& SelectedKeyText(const ViewState& state, CZarvoDoc& document) {
  // A selection outside 1..kKeyNumberCount gets one shared static string instead of a key. It is
  // emptied at each such call, so writes through it reach no key.
  static std::string scratch;
  if (state.selectedKeyNumber < 1 || state.selectedKeyNumber > kKeyNumberCount) {
    scratch.clear();
    return scratch;
  }
  return document.keyTexts[static_cast<std::size_t>(state.selectedKeyNumber - 1)];
}

void MarkSelectedKeyModified(const ViewState& state, CZarvoDoc& document) {
  if (state.selectedKeyNumber < 1 || state.selectedKeyNumber > kKeyNumberCount) return;
  const auto index = static_cast<std::size_t>(state.selectedKeyNumber - 1);
  // Editing a key clears both its blank mark and its defined mark.
  document.blankMarks[index] = 0;
  document.definedMarks[index] = 0;
}

void CopyKeyLockText(const ViewState& state, CZarvoDoc& document) {
  // Acts only on a TQ480 with the KeyLock key selected. The pair gets a copy of the KeyLock text,
  // including an empty one.
  if (document.ModelCode() != kModelTQ480 || state.selectedKeyNumber != kTQ480KeyLockKeyNumber) return;
  document.keyTexts[kTQ480KeyLockPairNumber - 1] = document.keyTexts[kTQ480KeyLockKeyNumber - 1];
}

void InsertAtCaret(ViewState& state, CZarvoDoc& document, std::string_view text) {
  // Nothing is inserted in the decimal display, for empty text, or when no space is left. Any
  // positive space lets the whole text in, however long it is.
  if (state.asciiDisplayMode || text.empty() || document.SpaceLeft() <= 0) return;
  std::string& keyText = SelectedKeyText(state, document);
  const auto at = static_cast<std::size_t>(std::clamp(state.caret, 0, static_cast<int>(keyText.size())));
  keyText.insert(at, text);
  state.caret = static_cast<int>(at + text.size());
  // The column grows by the inserted length and is capped at kContentColumns; the text caret is
  // not capped.
  state.caretColumn = std::min(kContentColumns, state.caretColumn + static_cast<int>(text.size()));
}

std::string AsciiForKey(int virtualKey, bool shiftHeld, bool capsLock) {
  if (virtualKey >= vk::kLetterA && virtualKey <= vk::kLetterZ) {
    // A letter is upper case when exactly one of Shift and Caps Lock applies; with both, 'A' gives
    // "a".
    const bool upper = shiftHeld != capsLock;
    return std::string(1, static_cast<char>(upper ? virtualKey : virtualKey - 'A' + 'a'));
  }
  if (virtualKey >= vk::kDigit0 && virtualKey <= vk::kDigit0 + 9) {
    // Shift picks the digit's character from the string by index, so Shift+2 gives '@'.
    static constexpr char kShifted[] = ")!@#$%^&*(";
    const int digit = virtualKey - vk::kDigit0;
    return std::string(1, shiftHeld ? kShifted[digit] : static_cast<char>('0' + digit));
  }
  if (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kNumpad0 + 9) {
    return std::string(1, static_cast<char>('0' + virtualKey - vk::kNumpad0));
  }
  // The six codes 106..111 index the string in order: 106 gives '*' and 109 gives '-'.
  if (virtualKey >= 106 && virtualKey <= 111) return std::string(1, "*+,-./"[virtualKey - 106]);
  switch (virtualKey) {
    case vk::kClear:
      return "5";
    case vk::kReturn:
      // Return is the word "[CR]" even for an ASCII key.
      return "[CR]";
    case vk::kSpace:
      return " ";
    default:
      break;
  }
  struct Oem {
    int virtualKey;
    char plain;
    char shifted;
  };
  // Each entry pairs a virtual key with its unshifted and shifted characters.
  static constexpr Oem kOemKeys[] = {{186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'},
                                     {190, '.', '>'}, {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'},
                                     {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'}};
  for (const Oem& key : kOemKeys) {
    if (key.virtualKey == virtualKey) return std::string(1, shiftHeld ? key.shifted : key.plain);
  }
  // An unknown key gives empty text, which InsertAtCaret ignores.
  return {};
}

std::string ScanCodeWordForKey(int virtualKey) {
  std::string name;
  if ((virtualKey >= vk::kLetterA && virtualKey <= vk::kLetterZ) ||
      (virtualKey >= vk::kDigit0 && virtualKey <= vk::kDigit0 + 9)) {
    // A letter or digit names itself, so 'Q' gives "[Q]".
    name = std::string(1, static_cast<char>(virtualKey));
  } else if (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kNumpad0 + 9) {
    name = "PAD" + std::to_string(virtualKey - vk::kNumpad0);
  } else if (virtualKey >= 106 && virtualKey <= 111) {
    // The keypad operators take PAD plus their character, so 106 gives "[PAD*]".
    name = std::string("PAD") + "*+,-./"[virtualKey - 106];
  } else {
    switch (virtualKey) {
      case vk::kClear:
        name = "PAD5";
        break;
      case vk::kReturn:
        name = "Enter";
        break;
      case vk::kSpace:
        name = "Space";
        break;
      case 186: name = ";"; break;
      case 187: name = "="; break;
      case 188: name = ","; break;
      case 189: name = "-"; break;
      case 190: name = "."; break;
      case 191: name = "/"; break;
      case 192: name = "`"; break;
      case 219: name = "{"; break;
      case 220: name = "\\"; break;
      case 221: name = "}"; break;
      case 222: name = "'"; break;
      default:
        // A key text never holds the character 0.
        if (virtualKey <= 0 || virtualKey > 255) return {};
        // Any other code from 1 to 255 is used as its own character inside the brackets; codes
        // outside that range give empty text.
        name = std::string(1, static_cast<char>(virtualKey));
        break;
    }
  }
  return "[" + name + "]";
}

void TypeKeyDown(ViewState& state, CZarvoDoc& document, int virtualKey, std::uint16_t keyData, bool capsLock) {
  // Every key-down marks the document modified and clears wrongWord, even keys that only move the
  // caret.
  document.SetModifiedFlag(true);
  state.wrongWord = false;
  // Removing the two flag bits leaves the scan code with its 0x100 extended flag, the form that
  // Dispatch and the tables use.
  const int key = keyData & ~(keydata::kWasDown | keydata::kReleased);
  KeyDown(state, document, virtualKey, capsLock).Dispatch(key);
}

void TypeKeyUp(ViewState& state, std::uint16_t keyData) {
  // Only the two exact Shift release values end the held Shift; every other key-up is ignored.
  if (keyData == keydata::kLeftShiftRelease || keyData == keydata::kRightShiftRelease) state.shiftReleased = true;
}

void InstallKeyTyping(KeyboardView& view) {
  // Both handlers capture the view by reference, so the view must outlive them.
  view.SetTypingHandlers(
      [&view](int virtualKey, std::uint16_t keyData, bool capsLock) {
        TypeKeyDown(view.State(), view.Document(), virtualKey, keyData, capsLock);
      },
      [&view](std::uint16_t keyData) { TypeKeyUp(view.State(), keyData); });
}

}  // namespace zarvo
