#pragma once
// The settings dialogs as the page's HTML forms. The page is sent each control of the core's layout (kind, text,
// place in dialog units, value, whether it shows) and sends back what the user did, one event at a time: OK,
// Cancel, leaving an edit box, an arrow of a number edit. The core's form decides what each event does and what
// OK takes, so the page's dialog behaves as the desktop's; the page itself only shows and collects values.
#include "KeyboardSettings.h"
#include "ReaderSettings.h"

namespace zarvo {

class UserInterfaceServices;

// "Config KB properties" over `values`: true on OK, with `values` then holding the choices.
bool EditKeyboardPropertiesOnPage(KeyboardSettings& values);

// "Config MR properties" over `values`: true on OK. A text that does not fit its field is reported through
// `messages` when its box is left, and again at OK from that box, as on the desktop.
bool EditReaderPropertiesOnPage(ReaderSettings& values, UserInterfaceServices& messages);

}  // namespace zarvo
