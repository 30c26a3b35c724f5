#pragma once
// The Key Edit menu: clear the selected key, switch its mode, insert function codes and key words at the caret
// (some asked for in a small dialog first), and switch the content line between characters and decimal codes.
#include "commands/CommandIds.h"

namespace zarvo {

class CZarvoDoc;
class KeyboardView;
class EditorDialogs;
class UserInterfaceServices;
struct ViewState;

// What a command leaves the view to redraw.
enum class KeyEditRepaint { None, All, KeyInformation };

// Runs one of the ten Key Edit commands on the selected key; None for any other command id.
KeyEditRepaint RunKeyEditCommand(CommandId id, ViewState& state, CZarvoDoc& document, EditorDialogs& dialogs,
                                 UserInterfaceServices& services);

// Gives the view its handlers for the ten commands.
void InstallKeyEditCommands(KeyboardView& view, EditorDialogs& dialogs, UserInterfaceServices& services);

}  // namespace zarvo
