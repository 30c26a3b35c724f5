/*
 * Runs the two settings commands. Each reads settings from the document's image, opens the
 * matching dialog on a copy, and writes the copy back only when the dialog returns true.
 */
#include "settings/SettingsCommands.h"

#include "CZarvoDoc.h"
#include "KeyboardSettings.h"
#include "ReaderSettings.h"
#include "commands/CommandIds.h"
#include "dialogs/EditorDialogs.h"
#include "view/KeyboardView.h"

namespace zarvo {

void OnKeyboardProperties(KeyboardView& view, EditorDialogs& dialogs) {
  CZarvoDoc& document = view.Document();
  const std::int32_t model = document.ModelCode();
  // The keyboard settings depend on the document's model and the view's current port type.
  KeyboardSettings values = ReadKeyboardSettings(document.image, model, view.State().portType);
  if (!dialogs.EditKeyboardProperties(values)) return;
  // The document is marked modified before writing, and on every OK, whether or not a value
  // changed.
  document.SetModifiedFlag();
  WriteKeyboardSettings(document.image, model, values);
  view.State().caret = 0;
  view.State().caretColumn = 0;
  view.RepaintKeyInformation();
}

void OnReaderProperties(KeyboardView& view, EditorDialogs& dialogs) {
  CZarvoDoc& document = view.Document();
  ReaderSettings values = ReadReaderSettings(document.image);
  if (!dialogs.EditReaderProperties(values)) return;
  WriteReaderSettings(document.image, values);
  document.SetModifiedFlag();
}

void InstallSettingsCommands(KeyboardView& view, EditorDialogs& dialogs) {
  // The handlers capture the view and dialogs by reference, so both must outlive them.
  view.SetCommandHandler(command::KeyboardProperties, [&view, &dialogs] { OnKeyboardProperties(view, dialogs); });
  view.SetCommandHandler(command::ReaderProperties, [&view, &dialogs] { OnReaderProperties(view, dialogs); });
}

}  // namespace zarvo
