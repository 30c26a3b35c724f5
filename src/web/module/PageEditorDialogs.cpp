#include "PageEditorDialogs.h"

#include <variant>

#include "KeyWordReference.h"
#include "PageBridge.h"
#include "PageForms.h"
#include "UserInterfaceServices.h"
#include "dialogs/ValueDialogs.h"

namespace zarvo {
namespace {

std::optional<int> AskNumber(const NumberDialogLayout& layout) {
  const nlohmann::json answer = page::Ask(
      "number", {{"caption", layout.caption},
                 {"width", layout.width},
                 {"height", layout.height},
                 {"label", layout.label},
                 {"labelX", layout.labelX},
                 {"labelY", layout.labelY},
                 {"rangeLabel", page::Latin1ToUtf8(layout.rangeLabel)},
                 {"rangeLabelX", layout.rangeLabelX},
                 {"rangeLabelY", layout.rangeLabelY},
                 {"editLeft", layout.editLeft},
                 {"editRight", layout.editRight},
                 {"editTop", numberdialog::kEditTop},
                 {"editBottom", numberdialog::kEditBottom},
                 {"buttonX", numberdialog::kButtonX},
                 {"okY", layout.okY},
                 {"cancelY", layout.cancelY},
                 {"minimum", layout.minimum},
                 {"maximum", layout.maximum},
                 {"value", numberdialog::kInitialValue}});
  if (!answer.is_number_integer()) return std::nullopt;
  const int value = answer.get<int>();
  // The edit with its arrows holds only values of its range; a page that sends another is not believed.
  if (value < layout.minimum || value > layout.maximum) return std::nullopt;
  return value;
}

}  // namespace

bool PageEditorDialogs::ConfirmModelChange() {
  return page::Ask("selectkeyboard", nlohmann::json::object()) == "Yes";
}

void PageEditorDialogs::ShowKeyWordTable() {
  nlohmann::json groups = nlohmann::json::array();
  for (const std::vector<KeyWordReferenceEntry>& group : KeyWordReferenceGroups()) {
    nlohmann::json rows = nlohmann::json::array();
    for (const KeyWordReferenceEntry& entry : group) {
      rows.push_back({{"word", page::Latin1ToUtf8(entry.word)}, {"description", page::Latin1ToUtf8(entry.description)}});
    }
    groups.push_back(std::move(rows));
  }
  page::Ask("keywords", {{"groups", std::move(groups)}});
}

void PageEditorDialogs::ShowAbout() { page::Ask("about", nlohmann::json::object()); }

std::optional<int> PageEditorDialogs::SelectPort(int preselected) {
  const nlohmann::json answer = page::Ask(
      "selectport", {{"caption", "Select Communication Port"}, {"label", "Port Name:"},
                     {"choices", {"PS/2", "USB"}}, {"choice", preselected}});
  // The list holds its two items only; anything else from the page is no choice.
  if (!answer.is_number_integer()) return std::nullopt;
  const int choice = answer.get<int>();
  if (choice < 0 || choice > 1) return std::nullopt;
  return choice;
}

std::optional<int> PageEditorDialogs::AskDelayTime() { return AskNumber(kDelayTimeLayout); }

std::optional<int> PageEditorDialogs::AskShiftLevel() { return AskNumber(kShiftLevelLayout); }

std::optional<int> PageEditorDialogs::AskAsciiCode() {
  std::string text = std::to_string(asciicode::kInitialCode);
  for (;;) {
    const nlohmann::json answer = page::Ask("asciicode", {{"caption", asciicode::kCaption}, {"text", text}});
    if (!answer.is_string()) return std::nullopt;
    text = answer.get<std::string>();
    const std::variant<int, std::string> parsed = ParseAsciiCode(page::Utf8ToLatin1(text));
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    // The framework's range message, and the dialog stays open with the text as typed.
    services_.ShowMessage(std::get<std::string>(parsed), MessageIcon::Exclamation, kEditorCaption);
  }
}

std::optional<std::string> PageEditorDialogs::AskScanCode() {
  nlohmann::json words = nlohmann::json::array();
  for (std::string_view word : ScanCodeWords()) words.push_back(page::Latin1ToUtf8(word));
  const nlohmann::json answer =
      page::Ask("scancode", {{"caption", scancode::kCaption}, {"words", std::move(words)},
                             {"text", scancode::kInitialWord}});
  if (!answer.is_string()) return std::nullopt;
  return page::Utf8ToLatin1(answer.get<std::string>());
}

bool PageEditorDialogs::EditKeyboardProperties(KeyboardSettings& values) { return EditKeyboardPropertiesOnPage(values); }

bool PageEditorDialogs::EditReaderProperties(ReaderSettings& values) {
  return EditReaderPropertiesOnPage(values, services_);
}

}  // namespace zarvo
