#pragma once
// The Configuration menu's two settings commands: "Config KB Properties" and "Config MR properties".

namespace zarvo {

class KeyboardView;
class EditorDialogs;

// Command 32773: the keyboard settings of the view's document, read for its model and the view's port. OK writes
// them back, marks the document modified (even without a change), puts the caret home and redraws the key
// information area; Cancel changes nothing.
void OnKeyboardProperties(KeyboardView& view, EditorDialogs& dialogs);

// Command 32810 (offered for models with a card reader only): the reader settings. OK writes them back and marks
// the document modified; Cancel changes nothing.
void OnReaderProperties(KeyboardView& view, EditorDialogs& dialogs);

// Gives the view both commands.
void InstallSettingsCommands(KeyboardView& view, EditorDialogs& dialogs);

}  // namespace zarvo
