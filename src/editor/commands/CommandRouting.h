#pragma once

#include <optional>

#include "commands/CommandIds.h"

namespace zarvo {

// What a menu item or toolbar button shows for a command at the moment it is looked at.
struct CommandState {
  bool enabled = true;
  bool checked = false;

  friend bool operator==(const CommandState&, const CommandState&) = default;
};

// One stage of the command route (view, document, frame, application). A stage that does not handle a command
// answers "not mine" so the router asks the next one.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  // Runs the command when this stage has a handler for it; false passes it on.
  virtual bool OnCommand(CommandId id) = 0;

  // The command's state when this stage has a handler for it: its update rule, or enabled and unchecked when the
  // handler has no rule. std::nullopt passes the question on.
  virtual std::optional<CommandState> OnUpdateCommand(CommandId id) const = 0;
};

// Routes a command to the active view, then the document, the frame and the application, the first stage that
// handles it wins. A command that no stage handles shows disabled and does nothing, so menus never offer a
// command that cannot run (for example the keyboard view's commands while another view is active).
class CommandRouter {
 public:
  enum class Stage { View, Document, Frame, Application };

  void SetTarget(Stage stage, CommandTarget* target) { targets_[static_cast<int>(stage)] = target; }
  CommandTarget* Target(Stage stage) const { return targets_[static_cast<int>(stage)]; }

  // True when some stage ran the command.
  bool Execute(CommandId id) const {
    for (CommandTarget* target : targets_) {
      if (target != nullptr && target->OnCommand(id)) return true;
    }
    return false;
  }

  CommandState Query(CommandId id) const {
    for (const CommandTarget* target : targets_) {
      if (target == nullptr) continue;
      if (std::optional<CommandState> state = target->OnUpdateCommand(id)) return *state;
    }
    return CommandState{false, false};
  }

 private:
  CommandTarget* targets_[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace zarvo
