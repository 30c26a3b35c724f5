#pragma once

#include "commands/CommandRouting.h"

namespace zarvo {

class CZarvoDoc;

// The document's stage of the command route: Save and Save As (the template file), Load Default, Import Text Data
// and Export Text Data. Their dialogs and messages come from the document's user interface services.
class DocumentCommands final : public CommandTarget {
 public:
  explicit DocumentCommands(CZarvoDoc& document) : document_(document) {}

  bool OnCommand(CommandId id) override;
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override;

 private:
  CZarvoDoc& document_;
};

}  // namespace zarvo
