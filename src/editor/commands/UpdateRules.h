#pragma once

#include <cstdint>

#include "KeyboardModels.h"
#include "PortType.h"
#include "commands/CommandRouting.h"

namespace zarvo {

// Everything the update rules look at when a menu opens or the toolbar refreshes. It is gathered from the view
// (selected key's mode and content, port type), the document (model code, magnetic-reader flag) and the frame
// (bar visibility).
struct UpdateInputs {
  bool selectedKeyInAsciiMode = true;
  bool selectedKeyEmpty = true;
  std::int32_t modelCode = kDefaultModelCode;
  bool magneticReader = true;
  PortType portType = PortType::Ps2;
  bool toolbarVisible = true;
  bool statusBarVisible = true;
  bool canUndo = false;
  bool canRedo = false;
  bool clipboardHasText = false;
};

// The state the table gives a command for these inputs; enabled and unchecked for a command without a rule (such a
// command is enabled whenever a handler for it is reachable).
CommandState EvaluateUpdateRule(CommandId id, const UpdateInputs& inputs);

// The model code a select command picks (kModelTQ480..kModelMV130), or 0 for any other command.
std::int32_t ModelCodeOfSelectCommand(CommandId id);

}  // namespace zarvo
