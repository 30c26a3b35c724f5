#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/EditorDialogs.h"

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
  void ShowKeyWordTable() override { ++keyWordTableShown; }

  // Answer of the next port question: 0 PS/2, 1 USB, nullopt Cancel. An unscripted question is cancelled.
  ScriptedEditorDialogs& AnswerPort(std::optional<int> choice) {
    portAnswers_.push_back(choice);
    return *this;
  }
  std::optional<int> SelectPort(int preselected) override {
    ++portQuestionsShown;
    portPreselected = preselected;
    if (portAnswers_.empty()) return std::nullopt;
    const std::optional<int> choice = portAnswers_.front();
    portAnswers_.pop_front();
    return choice;
  }

  // The settings dialogs: each scripted answer may change the values shown and returns true for OK. An unscripted
  // dialog is cancelled. The values each dialog was opened with are kept.
  std::deque<std::function<bool(KeyboardSettings&)>> keyboardPropertiesAnswers;
  std::deque<std::function<bool(ReaderSettings&)>> readerPropertiesAnswers;
  std::vector<KeyboardSettings> keyboardPropertiesShown;
  std::vector<ReaderSettings> readerPropertiesShown;

  bool EditKeyboardProperties(KeyboardSettings& values) override {
    return Answer(keyboardPropertiesAnswers, keyboardPropertiesShown, values);
  }
  bool EditReaderProperties(ReaderSettings& values) override {
    return Answer(readerPropertiesAnswers, readerPropertiesShown, values);
  }

  int confirmationsShown = 0;
  int aboutShown = 0;
  int keyWordTableShown = 0;
  int portQuestionsShown = 0;
  int portPreselected = -1;

  // Answers of the value dialogs, in order; nullopt stands for Cancel, as does an unscripted dialog.
  std::deque<std::optional<int>> delayAnswers;
  std::deque<std::optional<int>> shiftLevelAnswers;
  std::deque<std::optional<int>> asciiCodeAnswers;
  std::deque<std::optional<std::string>> scanCodeAnswers;

  std::optional<int> AskDelayTime() override { return Next(delayAnswers, delayShown); }
  std::optional<int> AskShiftLevel() override { return Next(shiftLevelAnswers, shiftLevelShown); }
  std::optional<int> AskAsciiCode() override { return Next(asciiCodeAnswers, asciiCodeShown); }
  std::optional<std::string> AskScanCode() override { return Next(scanCodeAnswers, scanCodeShown); }

  int delayShown = 0;
  int shiftLevelShown = 0;
  int asciiCodeShown = 0;
  int scanCodeShown = 0;

 private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& answers, int& shown) {
    ++shown;
    if (answers.empty()) return std::nullopt;
    std::optional<T> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  template <typename Values>
  static bool Answer(std::deque<std::function<bool(Values&)>>& answers, std::vector<Values>& shown, Values& values) {
    shown.push_back(values);
    if (answers.empty()) return false;
    std::function<bool(Values&)> answer = std::move(answers.front());
    answers.pop_front();
    Values edited = values;
    if (!answer(edited)) return false;
    values = edited;
    return true;
  }

  std::deque<bool> confirmations_;
  std::deque<std::optional<int>> portAnswers_;
};

}  // namespace zarvo::testing
