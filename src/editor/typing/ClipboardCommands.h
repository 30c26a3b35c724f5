#pragma once
// Cut, Copy and Paste of the selected key's whole content through the system clipboard. The clipboard carries the
// key text form ("[F1][Delay5]A"), so a key can be pasted into a mail or a text template and back; bytes from 0x80
// travel as the Latin-1 characters the dialogs' edit boxes show for them.
#include <optional>
#include <string>
#include <string_view>

#include "commands/CommandIds.h"

namespace zarvo {

class Clipboard;
class CZarvoDoc;
class KeyboardView;
class UserInterfaceServices;
struct ViewState;

// A key text's bytes as clipboard text (UTF-8), each byte the Latin-1 character of its code.
std::string KeyTextToClipboardText(std::string_view keyText);
// Clipboard text back into key text bytes; none when it holds a character a key cannot (beyond U+00FF, a NUL) or
// is not UTF-8.
std::optional<std::string> ClipboardTextToKeyText(std::string_view utf8);

enum class PasteOutcome {
  Pasted,
  WrongWord,  // not a valid key text: "Wrong function word or scan code word!!"
  NoRoom,     // the template's space left cannot take it
};

struct PasteResult {
  PasteOutcome outcome = PasteOutcome::Pasted;
  int bytesShort = 0;  // NoRoom: how many bytes the template would lack
};

// Replaces the selected key's content with `keyText` when it is valid and fits; otherwise changes nothing.
PasteResult PasteKeyText(ViewState& state, CZarvoDoc& document, const std::string& keyText);

// The status bar's reason for a paste that did not fit.
std::string NoRoomMessage(int bytesShort);

// Gives the view Cut, Copy and Paste on this clipboard, the one the view was made with (whose text enables Paste);
// failures are told through `services` and the view's status line.
void InstallClipboardCommands(KeyboardView& view, Clipboard& clipboard, UserInterfaceServices& services);

}  // namespace zarvo
