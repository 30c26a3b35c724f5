#pragma once
// The keyboard output test on the page: the core's test window over the keyboard view. The page shows it as a
// window of its own, whose client area the core paints and whose text box shows the text kept here; while it runs,
// every key the view receives is written down instead of typed.
#include <functional>

#include "commands/CommandRouting.h"
#include "outputtest/KeyCodeTestWindow.h"

namespace zarvo {

class KeyboardView;

class PageOutputTest final : public CommandTarget {
 public:
  // Takes the view's keys while the test runs and gives the view the Testing menu's command.
  void Install(KeyboardView& view);
  // Told which view becomes the active one: this window when it is clicked, the keyboard view when the test ends.
  void SetActivationListener(std::function<void(CommandTarget*)> listener) { activate_ = std::move(listener); }

  bool IsActive() const { return test_.IsActive(); }
  const KeyCodeOutput& Output() const { return test_.Output(); }
  // A left click in the window (x, y in its client area; outside it for the title bar and the text box): the
  // "Quit" box ends the test and hands the keys back to the view, any other click makes the window the active view.
  void OnClientClick(int x, int y);
  // The client area's picture, on the page's canvas.
  static void PaintClient(int width, int height);

  // The window has no commands of its own: while it is the active view the keyboard view's commands show disabled.
  bool OnCommand(CommandId) override { return false; }
  std::optional<CommandState> OnUpdateCommand(CommandId) const override { return std::nullopt; }

 private:
  // Tells the page whether the window shows and what its text box holds.
  void Show() const;

  KeyCodeTestWindow test_;
  KeyboardView* view_ = nullptr;
  std::function<void(CommandTarget*)> activate_;
};

}  // namespace zarvo
