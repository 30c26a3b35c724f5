#pragma once
// Undo and redo of the template's edits. A step keeps the whole template and the view's key state from before it,
// so an undo puts back exactly what was there: the key texts and names, the marks, the settings bytes, the model,
// the keys' modes and the selected key with its caret.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "CZarvoDoc.h"
#include "view/ViewState.h"

namespace zarvo {

// What one step puts back.
struct EditState {
  TemplateContent document;
  int selectedPosition = 0;
  int selectedKeyNumber = 1;
  int caret = 0;
  int codeDisplayCaret = 0;
  int caretColumn = 0;
  std::array<std::uint8_t, kKeyNumberCount> keyModes = ViewState::FilledModes();
  bool asciiDisplayMode = false;
};

EditState CaptureEditState(const CZarvoDoc& document, const ViewState& state);
// True when `after` holds an edit that `before` has not: a key text, name or defined mark, a key's mode, the
// model or a settings byte. Blank marks follow the texts, and the key content area of the image is rebuilt from
// them before it is used, so neither counts; the title and the carets are not edits either.
bool IsEdited(const EditState& before, const EditState& after);

// The steps, the saved state among them, and the run of typing that is still growing.
class EditHistory {
 public:
  // Steps kept for undo; the oldest goes when a new one would be one too many. A step holds a whole template
  // (a few kilobytes), so a full history stays in the low megabytes.
  static constexpr std::size_t kStepLimit = 100;

  explicit EditHistory(std::size_t limit = kStepLimit) : limit_(limit) {}

  // A fresh history (New, Load): no steps, and the present state is the saved one.
  void Clear();
  // The present state is now the one in the file (Save).
  void MarkSaved();
  bool AtSavedState() const { return presentId_ == savedId_; }

  // A finished step that went from `before` to the present state. Ends the typing run and drops what could be
  // redone. With `savedBefore`, `before` is the state in the file (a save just before the step).
  void Record(EditState before, bool savedBefore = false);
  // A key press that changed the template while `keyNumber` was selected: it joins the running step when that one
  // is typing into the same key; otherwise it starts a new step.
  void RecordTyping(EditState before, int keyNumber);
  // The next typed change starts a step of its own (another key selected, a command run).
  void EndTyping() { typingKey_ = 0; }
  bool Typing() const { return typingKey_ != 0; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }

  // The state to put back; `present` is kept for the step the other way. None without a step.
  std::optional<EditState> Undo(EditState present);
  std::optional<EditState> Redo(EditState present);

 private:
  struct Step {
    EditState state;
    std::uint64_t id;  // which state it is, for telling the saved one
  };

  std::size_t limit_;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  std::uint64_t nextId_ = 1;
  std::uint64_t presentId_ = 0;
  std::uint64_t savedId_ = 0;
  int typingKey_ = 0;
};

}  // namespace zarvo
