#pragma once

#include <deque>

#include "EditorDialogs.h"

namespace zarvo::testing {

// Answers the model-change confirmation from a script and counts the dialogs shown. An unscripted confirmation
// answers "No", so a test that forgets to script it changes nothing.
class ScriptedEditorDialogs final : public EditorDialogs {
 public:
  ScriptedEditorDialogs& Confirm(bool yes) {
    confirmations_.push_back(yes);
    return *this;
  }

  bool ConfirmModelChange() override {
    ++confirmationsShown;
    if (confirmations_.empty()) return false;
    const bool yes = confirmations_.front();
    confirmations_.pop_front();
    return yes;
  }
  void ShowAbout() override { ++aboutShown; }

  int confirmationsShown = 0;
  int aboutShown = 0;

 private:
  std::deque<bool> confirmations_;
};

}  // namespace zarvo::testing
