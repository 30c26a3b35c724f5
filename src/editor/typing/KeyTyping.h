#pragma once
// Typing the selected key's content on the PC keyboard: what each key press and release does to the view state
// and the key texts. The keys come as PC key messages (virtual-key code and key data word, input/KeyMessage.h) so
// the rules read as the keyboard's own scan codes.
#include <cstdint>
#include <string>
#include <string_view>

#include "view/ViewState.h"

namespace zarvo {

class CZarvoDoc;
class KeyboardView;

// Gives the view its key press and release handlers: the rules below on the view's own state and document.
void InstallKeyTyping(KeyboardView& view);

// A key press that reached the view. `capsLock` is the Caps Lock state at the moment of the press.
void TypeKeyDown(ViewState& state, CZarvoDoc& document, int virtualKey, std::uint16_t keyData, bool capsLock);
// A key release that reached the view.
void TypeKeyUp(ViewState& state, std::uint16_t keyData);

// The text a typed key gives in an ASCII mode key; empty for a key that types nothing.
std::string AsciiForKey(int virtualKey, bool shiftHeld, bool capsLock);
// The word a typed key gives in a scan-code mode key.
std::string ScanCodeWordForKey(int virtualKey);

// The common insertion at the caret: nothing with the decimal display on, for an empty text, or when no content
// space is left (tested before inserting, whatever the text's length).
void InsertAtCaret(ViewState& state, CZarvoDoc& document, std::string_view text);
// Clears the selected key's blank and defined marks: its name shows as modified.
void MarkSelectedKeyModified(const ViewState& state, CZarvoDoc& document);
// The selected key's text; a key number outside 1..176 gets a scratch text nobody reads.
std::string& SelectedKeyText(const ViewState& state, CZarvoDoc& document);
// On the TQ480 the KeyLock key and its pair are stored as one; the pair follows every edit of the KeyLock key.
void CopyKeyLockText(const ViewState& state, CZarvoDoc& document);

}  // namespace zarvo
