/*
 * Keeps undo and redo stacks of whole-template snapshots, each tagged with an id from a counter
 * that only grows, so the history can tell when the present state is the saved one. The view
 * captures a state before a change, asks IsEdited whether anything that counts changed, and then
 * calls Record or RecordTyping.
 */
#include "view/EditHistory.h"

#include <algorithm>
#include <utility>

namespace zarvo {

EditState CaptureEditState(const CZarvoDoc& document, const ViewState& state) {
  EditState edit;
  edit.document = document.Content();
  edit.selectedPosition = state.selectedPosition;
  edit.selectedKeyNumber = state.selectedKeyNumber;
  edit.caret = state.caret;
  edit.codeDisplayCaret = state.codeDisplayCaret;
  edit.caretColumn = state.caretColumn;
  edit.keyModes = state.keyModes;
  edit.asciiDisplayMode = state.asciiDisplayMode;
  return edit;
}

namespace {

// The settings bytes: the reader's, then the delay, feature bytes and signature after the content index.
bool SameSettings(const KeyboardImage& a, const KeyboardImage& b) {
  // Compares the bytes begin..end-1 of both images; the bytes between the two compared ranges are
  // skipped.
  const auto same = [&](std::size_t begin, std::size_t end) {
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(begin), a.begin() + static_cast<std::ptrdiff_t>(end),
                      b.begin() + static_cast<std::ptrdiff_t>(begin));
  };
  return same(kReaderSettingsBegin, kReaderSettingsEnd) && same(kInterCharacterDelay, kImageSize);
}

}  // namespace

bool IsEdited(const EditState& before, const EditState& after) {
  const TemplateContent& a = before.document;
  const TemplateContent& b = after.document;
  return a.keyTexts != b.keyTexts || a.keyNames != b.keyNames || a.definedMarks != b.definedMarks ||
         a.modelCode != b.modelCode || before.keyModes != after.keyModes || !SameSettings(a.image, b.image);
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  presentId_ = nextId_++;
  savedId_ = presentId_;
  typingKey_ = 0;
}

void EditHistory::MarkSaved() {
  savedId_ = presentId_;
  // Typing on after a save is a step of its own, so that undoing it comes back to the saved state.
  typingKey_ = 0;
}

void EditHistory::Record(EditState before, bool savedBefore) {
  // The step pushed next carries presentId_, so undoing it lands on the saved state.
  if (savedBefore) savedId_ = presentId_;
  undo_.push_back(Step{std::move(before), presentId_});
  if (undo_.size() > limit_) undo_.pop_front();
  redo_.clear();
  // Ids are never reused, so a saved state dropped with the redo list leaves AtSavedState false
  // until the next save.
  presentId_ = nextId_++;
  typingKey_ = 0;
}

void EditHistory::RecordTyping(EditState before, int keyNumber) {
  // The run's first step already holds the state from before the run, so one undo takes back the
  // whole run.
  if (typingKey_ != 0 && typingKey_ == keyNumber) return;
  Record(std::move(before));
  typingKey_ = keyNumber;
}

std::optional<EditState> EditHistory::Undo(EditState present) {
  if (undo_.empty()) return std::nullopt;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // Example: saved id 3, one edit recorded (step 3, present 4); Undo files the present under 4 and
  // makes 3 present, so AtSavedState is true.
  redo_.push_back(Step{std::move(present), presentId_});
  presentId_ = step.id;
  typingKey_ = 0;
  return std::move(step.state);
}

std::optional<EditState> EditHistory::Redo(EditState present) {
  if (redo_.empty()) return std::nullopt;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(Step{std::move(present), presentId_});
  if (undo_.size() > limit_) undo_.pop_front();
  presentId_ = step.id;
  typingKey_ = 0;
  return std::move(step.state);
}

}  // namespace zarvo
