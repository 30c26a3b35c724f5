/*
 * Moves the selected key's whole text between the key and the system clipboard. Copy turns each
 * key byte into its Latin-1 character in UTF-8. Paste turns clipboard text back into bytes,
 * rejecting anything beyond U+00FF, then has PasteKeyText validate the text and count the
 * template's space with it in place, rolling back if the text does not fit.
 * InstallClipboardCommands binds the three commands to the view and repaints after Cut and Paste,
 * the two that change the key.
 */
#include "typing/ClipboardCommands.h"

#include <algorithm>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "UserInterfaceServices.h"
#include "typing/KeyTyping.h"
#include "view/Clipboard.h"
#include "view/KeyboardView.h"
#include "view/ViewState.h"

namespace zarvo {
namespace {

// TQ480: the key that follows the KeyLock key's content (typing/KeyTyping.cpp).
constexpr std::size_t kKeyLockPairIndex = kTQ480KeyLockPairNumber - 1;

// A selection outside 1..kKeyNumberCount leaves every key's mode unchanged.
void SetSelectedMode(ViewState& state, std::uint8_t mode) {
  if (state.selectedKeyNumber < 1 || state.selectedKeyNumber > kKeyNumberCount) return;
  state.keyModes[static_cast<std::size_t>(state.selectedKeyNumber - 1)] = mode;
}

void Copy(const ViewState& state, CZarvoDoc& document, Clipboard& clipboard) {
  clipboard.SetText(KeyTextToClipboardText(SelectedKeyText(state, document)));
}

// Cut leaves the key as Clear Current Key does.
void Cut(ViewState& state, CZarvoDoc& document, Clipboard& clipboard) {
  // The text goes to the clipboard before the key is cleared. CopyKeyLockText then copies the now
  // empty text into the TQ480 KeyLock key's pair as well.
  Copy(state, document, clipboard);
  document.SetModifiedFlag(true);
  SelectedKeyText(state, document).clear();
  CopyKeyLockText(state, document);
  state.caret = 0;
  state.caretColumn = 0;
  state.codeDisplayCaret = 0;
}

void Paste(KeyboardView& view, Clipboard& clipboard, UserInterfaceServices& services) {
  const std::optional<std::string> text = clipboard.Text();
  // A clipboard without text, or with empty text, does nothing and shows no message.
  if (!text || text->empty()) return;
  const std::optional<std::string> keyText = ClipboardTextToKeyText(*text);
  // Clipboard text that cannot become key bytes is reported as WrongWord, the same as text that
  // converts but is not a valid key text.
  const PasteResult result = keyText ? PasteKeyText(view.State(), view.Document(), *keyText)
                                     : PasteResult{PasteOutcome::WrongWord, 0};
  switch (result.outcome) {
    case PasteOutcome::Pasted:
      break;
    case PasteOutcome::WrongWord:
      services.ShowMessage(kWrongWordMessage, MessageIcon::Exclamation, kEditorCaption);
      break;
    case PasteOutcome::NoRoom:
      view.ShowStatusMessage(NoRoomMessage(result.bytesShort));
      break;
  }
}

}  // namespace

std::string KeyTextToClipboardText(std::string_view keyText) {
  std::string utf8;
  utf8.reserve(keyText.size());
  for (const char c : keyText) {
    const auto byte = static_cast<unsigned char>(c);
    // ASCII bytes pass through unchanged. A higher byte becomes two UTF-8 bytes; for example 0xE9
    // gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::optional<std::string> ClipboardTextToKeyText(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // A NUL anywhere rejects the whole text, since a key text never holds the byte 0.
    if (lead == 0) return std::nullopt;
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      continue;
    }
    // Only U+0080..U+00FF have a byte of their own: two-byte sequences led by 0xC2 or 0xC3.
    if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= utf8.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(utf8[i + 1]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Reverses KeyTextToClipboardText: 0xC3 0xA9 gives (0x03<<6)|0x29 = 0xE9. The lead byte is
    // checked but not consumed until ++i below.
    bytes += static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
    ++i;
  }
  return bytes;
}

std::string NoRoomMessage(int bytesShort) {
  return "Not pasted: the text is " + std::to_string(bytesShort) + (bytesShort == 1 ? " byte" : " bytes") +
         " too long for the space left in the template";
}

PasteResult PasteKeyText(ViewState& state, CZarvoDoc& document, const std::string& keyText) {
  if (!IsValidKeyText(keyText)) return {PasteOutcome::WrongWord, 0};
  // The space is counted with the pasted text in place (on the TQ480 the KeyLock key's pair takes it as well). A
  // paste is never cut to fit; a template already too full may still take a text shorter than the one replaced.
  const KeyMarks blankBefore = document.blankMarks;
  const int spaceBefore = document.SpaceLeft();
  // previous, pairBefore and blankBefore are all restored if the paste is rejected, so a failed
  // paste leaves the key, its TQ480 pair and the blank marks as they were.
  const std::string previous = SelectedKeyText(state, document);
  SelectedKeyText(state, document) = keyText;
  const std::string pairBefore = document.keyTexts[kKeyLockPairIndex];
  CopyKeyLockText(state, document);
  const int spaceAfter = document.SpaceLeft();
  // A paste is refused only when it leaves the space negative and lower than before. From 10 bytes
  // left to -4, it is refused with bytesShort 4. From -5 to -3, it is accepted because the
  // template is less overfull than before.
  if (spaceAfter < 0 && spaceAfter < spaceBefore) {
    SelectedKeyText(state, document) = previous;
    document.keyTexts[kKeyLockPairIndex] = pairBefore;
    document.blankMarks = blankBefore;
    return {PasteOutcome::NoRoom, -spaceAfter};
  }
  document.SetModifiedFlag(true);
  MarkSelectedKeyModified(state, document);
  // The key's mode follows the pasted text: ASCII text sets ASCII mode, anything else sets
  // scan-code mode. Decimal display is then switched off unless the key ended up in ASCII mode.
  SetSelectedMode(state, IsAsciiKeyText(keyText) ? ViewState::kAsciiMode : ViewState::kScanCodeMode);
  if (!state.SelectedKeyInAsciiMode()) state.asciiDisplayMode = false;
  // The caret stands after the pasted text, where typing would go on.
  const int length = static_cast<int>(keyText.size());
  state.caret = length;
  // With the decimal display on, the display caret goes to the end of the decimal rendering. The
  // column follows it, capped at kContentColumns.
  if (state.asciiDisplayMode) {
    const int displayLength = static_cast<int>(ToDecimalDisplay(keyText).size());
    state.codeDisplayCaret = displayLength;
    state.caretColumn = std::min(displayLength, kContentColumns);
  } else {
    state.codeDisplayCaret = 0;
    state.caretColumn = std::min(length, kContentColumns);
  }
  return {PasteOutcome::Pasted, 0};
}

void InstallClipboardCommands(KeyboardView& view, Clipboard& clipboard, UserInterfaceServices& services) {
  // The handlers hold references to view, clipboard and services, so all three must outlive the
  // view's handlers. Copy changes nothing in the document, so it does not repaint.
  view.SetCommandHandler(command::Copy, [&view, &clipboard] { Copy(view.State(), view.Document(), clipboard); });
  view.SetCommandHandler(command::Cut, [&view, &clipboard] {
    Cut(view.State(), view.Document(), clipboard);
    view.RepaintAll();
  });
  view.SetCommandHandler(command::Paste, [&view, &clipboard, &services] {
    Paste(view, clipboard, services);
    view.RepaintAll();
  });
}

}  // namespace zarvo
