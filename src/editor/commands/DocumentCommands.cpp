/*
 * Gives the document stage of the command route its five commands and forwards each to a CZarvoDoc
 * handler, wrapped as one history step when a step runner is set.
 */
#include "commands/DocumentCommands.h"

#include "CZarvoDoc.h"

namespace zarvo {

bool DocumentCommands::OnCommand(CommandId id) {
  // OnUpdateCommand doubles as the ownership test: nullopt means the command belongs to another
  // stage.
  if (!OnUpdateCommand(id)) return false;
  if (!stepRunner_) return Run(id);
  // The step runner drops Run's result; the command counts as handled because OnUpdateCommand
  // already accepted it.
  stepRunner_([this, id] { Run(id); });
  return true;
}

bool DocumentCommands::Run(CommandId id) {
  switch (id) {
    case command::Save:
      document_.OnFileSave();
      return true;
    case command::SaveAs:
      document_.OnFileSaveAs();
      return true;
    case command::LoadDefault:
      document_.OnLoadDefault();
      return true;
    case command::ImportText:
      document_.OnImportTextData();
      return true;
    case command::ExportText:
      document_.OnExportTextData();
      return true;
    default:
      return false;
  }
}

std::optional<CommandState> DocumentCommands::OnUpdateCommand(CommandId id) const {
  switch (id) {
    case command::Save:
    case command::SaveAs:
    case command::LoadDefault:
    case command::ImportText:
    case command::ExportText:
      return CommandState{};
    default:
      return std::nullopt;
  }
}

}  // namespace zarvo
