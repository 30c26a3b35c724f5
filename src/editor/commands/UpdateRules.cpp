/*
 * Derives each command's enabled and checked state from a snapshot of editor state in
 * UpdateInputs. A small table links the keyboard-select commands to model codes, so those commands
 * show checked for the current model.
 */
#include "commands/UpdateRules.h"

namespace zarvo {
namespace {

struct ModelCommand {
  CommandId id;
  std::int32_t modelCode;
};

// Six entries, one per Select command, searched linearly by ModelCodeOfSelectCommand.
constexpr ModelCommand kModelCommands[] = {
    {command::SelectTQ480, kModelTQ480}, {command::SelectTQ210, kModelTQ210}, {command::SelectTQ230, kModelTQ230},
    {command::SelectMV150, kModelMV150}, {command::SelectMV110, kModelMV110}, {command::SelectMV130, kModelMV130},
};

// The two links the scan-code mode is offered for; a key in scan-code mode only makes sense on a link that can
// send PC scan codes.
bool KnownPort(PortType portType) { return portType == PortType::Ps2 || portType == PortType::Usb; }

}  // namespace

std::int32_t ModelCodeOfSelectCommand(CommandId id) {
  for (const ModelCommand& entry : kModelCommands) {
    if (entry.id == id) return entry.modelCode;
  }
  // 0 means the id selects no model, and EvaluateUpdateRule relies on that to skip non-select
  // commands.
  return 0;
}

CommandState EvaluateUpdateRule(CommandId id, const UpdateInputs& in) {
  const bool ascii = in.selectedKeyInAsciiMode;
  switch (id) {
    case command::ClearKey:
    case command::Cut:
    case command::Copy:
      // Clear, Cut and Copy need something in the selected key.
      return {!in.selectedKeyEmpty, false};
    case command::Undo:
      return {in.canUndo, false};
    case command::Redo:
      return {in.canRedo, false};
    case command::Paste:
      return {in.clipboardHasText, false};
    case command::SetAsciiMode:
    case command::SelectScanCode:
      return {!ascii, false};
    case command::SetScanCodeMode:
      return {ascii && KnownPort(in.portType), false};
    case command::InsertCapsCode:
    case command::EnterAsciiCode:
    case command::SwitchAsciiDisplay:
      return {ascii, false};
    case command::EnterShiftLevel:
      // The multi-level code is offered only for an empty key in ASCII mode.
      return {ascii && in.selectedKeyEmpty, false};
    case command::InsertDelayTime:
    case command::EnterLevelSeparator:
      return {true, false};
    case command::ReaderProperties:
      return {in.magneticReader, false};
    case command::ViewToolbar:
      return {true, in.toolbarVisible};
    case command::ViewStatusBar:
      return {true, in.statusBarVisible};
    case command::Rs232Protocol:
      return {false, false};
    default:
      break;
  }
  // Reached only for ids the switch does not handle. A Select command is checked when it names the
  // current model: SelectMV130 with in.modelCode equal to kModelMV130 gives enabled and checked.
  if (const std::int32_t code = ModelCodeOfSelectCommand(id); code != 0) return {true, in.modelCode == code};
  // Any other id is enabled and unchecked.
  return {true, false};
}

}  // namespace zarvo
