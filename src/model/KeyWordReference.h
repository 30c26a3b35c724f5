#pragma once
// The reference of scan-code key words the editor's Help menu shows and zarvo-cli prints: one fixed text, tab
// aligned for a proportional font, so the editor and the command line must produce it byte for byte alike.
#include <string>
#include <string_view>
#include <vector>

namespace zarvo {

// One line of the reference: a blank, the word, `tabs` tab characters, the description.
struct KeyWordReferenceEntry {
  std::string word;
  int tabs;
  std::string description;
};

// The seven groups of the reference in the order shown: function keys, editing and modifier keys, navigation and
// lock keys, combined keys, the keypad, consumer keys, prefix bytes.
std::vector<std::vector<KeyWordReferenceEntry>> KeyWordReferenceGroups();

// The reference's first line (" Symbol:<tabs>Function Key's Name", no line end) and its closing note (lines that
// end with '\n'), for a front end that shows the groups as a table between them.
std::string_view KeyWordReferenceHeader();
std::string_view KeyWordReferenceNote();

// The whole text: header, rule line, the groups each followed by an empty line, the note; lines end with '\n'.
const std::string& KeyWordReferenceText();

}  // namespace zarvo
