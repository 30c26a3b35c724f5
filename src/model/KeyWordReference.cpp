/*
 * Builds the key word reference that users see, as seven groups of words with tab counts and
 * descriptions, and as one tab-aligned text. The function and keypad groups are drawn from the
 * scan-code word tables, so they list only words those tables hold. The other five groups come
 * from fixed tables. KeyWordReferenceText builds the text on its first call and keeps it for the
 * rest of the run, placing the groups between the header with its rule and the closing note.
 */
#include "KeyWordReference.h"

#include <algorithm>

#include "KeyWords.h"

namespace zarvo {
namespace {

// One fixed row: the word as typed in a key text, the count of tabs written between word and
// description, and the description.
struct FixedEntry {
  std::string_view word;
  int tabs;
  std::string_view description;
};

// The tab counts are the ones the reference has always had; they are not derived from the word lengths, since
// users compare the dialog with printed copies of it.
constexpr FixedEntry kEditingKeys[] = {
    {"[ESC]", 3, "Function key <Esc>"},
    {"[Backspace]", 2, "key <Backspace>"},
    {"[Tab]", 3, "key <Tab>"},
    {"[CapsLock]", 2, "key <Caps Lock>"},
    {"[Enter]", 3, "key <Enter>"},
    {"[Shift]", 3, "key <Shift> in left"},
    {"[RightShift]", 2, "key <Shift> in right"},
    {"[Ctrl]", 3, "key <Ctrl> in left"},
    {"[RightCtrl]", 2, "key <Ctrl> in right"},
    {"[Alt]", 3, "key <Alt> in left"},
    {"[RightAlt]", 2, "key <Alt> in right"},
    {"[Space]", 2, "key <space bar>"},
};

constexpr FixedEntry kNavigationKeys[] = {
    {"[Insert]", 2, "Function key <Insert>"},
    {"[Delete]", 2, "Function key <Delete>"},
    {"[Home]", 2, "Function key <Home>"},
    {"[End]", 3, "Function key <End>"},
    {"[PageUp]", 2, "Function key <Page Up>"},
    {"[PageDown]", 2, "Function key <Page Down>"},
    {"[ArrowUp]", 2, "Function key <Up Arrow>"},
    {"[ArrowLeft]", 2, "Function key <Left Arrow>"},
    {"[ArrowRight]", 2, "Function key <Right Arrow>"},
    {"[ArrowDown]", 2, "Function key <Down Arrow>"},
    {"[NumLock]", 2, "Function key <Num Lock>"},
    {"[ScrollLk]", 2, "Function key <Scroll Lock>"},
    {"[PrintScreen]", 2, "Function key <Print Screen>"},
    {"[PauseBreak]", 2, "Function key <Pause Break>"},
    {"[Win]", 3, "Function key <Win> in left"},
    {"[RightWin]", 2, "Function key <Win> in right"},
    {"[Menu]", 2, "Function key <Menu>"},
};

constexpr FixedEntry kCombinedKeys[] = {
    {"[Ctrl+PauseBreak]", 1, "Function key <Ctrl>+<Pause Break>"},
    {"[Ctrl+PrintScreen]", 1, "Function key <Ctrl>+<Print Screen>"},
    {"[Alt+PrintScreen]", 1, "Function key <Alt>+<Print Screen>"},
};

constexpr FixedEntry kConsumerKeys[] = {
    {"[SystemPower]", 1, "Turn on/off system power"},
    {"[SystemSleep]", 1, "make system sleep"},
    {"[SystemWake]", 1, "make system wake"},
    {"[Forward]", 3, "goto next track"},
    {"[Backward]", 2, "goto previous track"},
    {"[Stop]", 3, "stop"},
    {"[PlayPause]", 2, "play/pause"},
    {"[Mute]", 3, "mute"},
    {"[VolumeUp]", 2, "volume up"},
    {"[VolumeDown]", 1, "volume down"},
    {"[MediaSelect]", 2, "media select"},
    {"[Mail]", 3, "mail"},
    {"[Calculator]", 2, "calculator"},
    {"[MyComputer]", 2, "My computer"},
    {"[WWWSearch]", 1, "WWW Search"},
    {"[WWWHome]", 2, "WWW Home"},
    {"[WWWBack]", 2, "WWW Back"},
    {"[WWWForward]", 1, "WWW Forward"},
    {"[WWWStop]", 2, "WWW Stop"},
    {"[WWWRefresh]", 1, "WWW Refresh"},
    {"[WWWFavorites]", 1, "WWW Favorites"},
};

// The two prefix bytes as the scan-code decoder writes them for an 0xE0 0xF0 pair.
constexpr FixedEntry kPrefixBytes[] = {
    {"[0E0]", 3, "scan code used for generating break codes of special keys"},
    {"[0F0]", 3, "scan code used for generating break codes"},
};

// The keypad keys are listed digits first, then the operators and the point, then Enter.
constexpr std::string_view kKeypadOrder = "0123456789+-*/.";

// The trailing newline belongs to the built text; KeyWordReferenceHeader hands out the line
// without it.
constexpr std::string_view kHeader = " Symbol:\t\tFunction Key's Name\n";
// The rule line is a space followed by this many '=' characters.
constexpr int kRuleLength = 41;
constexpr std::string_view kNote =
    " Note:\tNormal alpha-numeric characters and symbols are represented in scan code as\n"
    "\tthe character itself enclosed in square brackets.  For example [A] [B] [C]\n"
    "\t[1] [2] [3] [-] [;] [,] [/].\n";

// Drops the first and last characters, turning "[F12]" into "F12"; callers pass only bracketed
// words of at least two characters.
std::string Name(std::string_view word) { return std::string(word.substr(1, word.size() - 2)); }

// "[F1]" to "[F12]" as the scan-code table has them, by number.
std::vector<KeyWordReferenceEntry> FunctionKeys() {
  // The number is kept beside the word so that sorting is numeric: "[F10]" comes after "[F9]", not
  // after "[F1]".
  std::vector<std::pair<int, std::string_view>> keys;
  for (const KeyWord& entry : KeyWordsOf(KeyWordFamily::SingleByte)) {
    const std::string_view word = entry.word;
    // Needs "[F", at least one character and "]". Words such as "[Forward]" pass this test but
    // fail the digit test below, since "orward" is not all digits.
    if (word.size() < 4 || word.substr(0, 2) != "[F" || word.back() != ']') continue;
    const std::string_view digits = word.substr(2, word.size() - 3);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    // The digits are known to be non-empty and all decimal here, so stoi gets a plain number.
    keys.emplace_back(std::stoi(std::string(digits)), word);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<KeyWordReferenceEntry> entries;
  for (const auto& [number, word] : keys) {
    // For example, "[F12]" becomes the entry "Function key <F12>" with 3 tabs.
    entries.push_back({std::string(word), 3, "Function key <" + Name(word) + ">"});
  }
  return entries;
}

// The keypad's "[PAD" c "]" words in keypad order, then "[PADEnter]".
std::vector<KeyWordReferenceEntry> KeypadKeys() {
  std::vector<KeyWordReferenceEntry> entries;
  for (char key : kKeypadOrder) {
    const std::string word = std::string("[PAD") + key + "]";
    // A keypad word missing from the scan-code table is skipped, so the reference lists only words
    // the encoder accepts.
    if (FindScanCodeWord(word) == nullptr) continue;
    entries.push_back({word, 3, std::string("number key <") + key + "> in keypad"});
  }
  if (FindScanCodeWord("[PADEnter]") != nullptr) {
    entries.push_back({"[PADEnter]", 2, "number key <Enter> in keypad"});
  }
  return entries;
}

template <std::size_t N>
std::vector<KeyWordReferenceEntry> FromTable(const FixedEntry (&table)[N]) {
  std::vector<KeyWordReferenceEntry> entries;
  for (const FixedEntry& entry : table) {
    entries.push_back({std::string(entry.word), entry.tabs, std::string(entry.description)});
  }
  return entries;
}

std::string BuildText() {
  std::string text(kHeader);
  // Layout: the header line, then the rule, then each entry as a space, the word, its tabs and the
  // description. Each group is followed by a blank line, and the note closes the text.
  text.append(" ").append(kRuleLength, '=').append("\n");
  for (const auto& group : KeyWordReferenceGroups()) {
    for (const KeyWordReferenceEntry& entry : group) {
      text.append(" ").append(entry.word).append(static_cast<std::size_t>(entry.tabs), '\t');
      text.append(entry.description).append("\n");
    }
    text.append("\n");
  }
  text.append(kNote);
  return text;
}

}  // namespace

// The group order is function, editing, navigation, combined, keypad, consumer and prefix keys.
// Every call rebuilds the lists and scans the scan-code table again.
std::vector<std::vector<KeyWordReferenceEntry>> KeyWordReferenceGroups() {
  return {FunctionKeys(),        FromTable(kEditingKeys), FromTable(kNavigationKeys), FromTable(kCombinedKeys),
          KeypadKeys(),          FromTable(kConsumerKeys), FromTable(kPrefixBytes)};
}

std::string_view KeyWordReferenceHeader() { return kHeader.substr(0, kHeader.size() - 1); }

std::string_view KeyWordReferenceNote() { return kNote; }

const std::string& KeyWordReferenceText() {
  // The function-local static is initialized on the first call only, and C++ makes that
  // initialization happen once even when threads call at the same time.
  static const std::string text = BuildText();
  return text;
}

}  // namespace zarvo
