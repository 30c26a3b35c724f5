#pragma once

#include <functional>
#include <utility>

#include "commands/CommandRouting.h"

namespace zarvo {

class CZarvoDoc;

// The document's stage of the command route: Save and Save As (the template file), Load Default, Import Text Data
// and Export Text Data. Their dialogs and messages come from the document's user interface services.
class DocumentCommands final : public CommandTarget {
 public:
  // Runs each command as one step of the edit history (the keyboard view's RunAsStep), so that Load Default and
  // Import Text Data can be undone. Without one the commands just run.
  using StepRunner = std::function<void(const std::function<void()>& change)>;
  explicit DocumentCommands(CZarvoDoc& document, StepRunner stepRunner = {})
      : document_(document), stepRunner_(std::move(stepRunner)) {}

  bool OnCommand(CommandId id) override;
  std::optional<CommandState> OnUpdateCommand(CommandId id) const override;

 private:
  bool Run(CommandId id);

  CZarvoDoc& document_;
  StepRunner stepRunner_;
};

}  // namespace zarvo
