/*
 * Implements the editor's dialogs as requests to the page through page::Ask, and checks each
 * answer by the core's rules before returning it. AskNumber serves both number dialogs, the ASCII
 * code dialog repeats its request after each rejected text, and the settings dialogs go to the
 * page forms. Texts cross to the page as UTF-8 and come back as Latin-1.
 */
#include "PageEditorDialogs.h"

#include <variant>

#include "KeyWordReference.h"
#include "PageBridge.h"
#include "PageForms.h"
#include "UserInterfaceServices.h"
#include "dialogs/ValueDialogs.h"

namespace zarvo {
namespace {

// The places that differ per dialog come from the layout. The edit's vertical extent, the buttons'
// column and the starting value are the number dialog's shared constants.
std::optional<int> AskNumber(const NumberDialogLayout& layout) {
  contract::NumberLayout details;
  details.caption = layout.caption;
  details.width = layout.width;
  details.height = layout.height;
  details.label = layout.label;
  details.labelX = layout.labelX;
  details.labelY = layout.labelY;
  details.rangeLabel = page::Latin1ToUtf8(layout.rangeLabel);
  details.rangeLabelX = layout.rangeLabelX;
  details.rangeLabelY = layout.rangeLabelY;
  details.editLeft = layout.editLeft;
  details.editRight = layout.editRight;
  details.editTop = numberdialog::kEditTop;
  details.editBottom = numberdialog::kEditBottom;
  details.buttonX = numberdialog::kButtonX;
  details.okY = layout.okY;
  details.cancelY = layout.cancelY;
  details.minimum = layout.minimum;
  details.maximum = layout.maximum;
  details.value = numberdialog::kInitialValue;
  const std::optional<int> value = page::Ask<contract::request::Number>(details);
  // The edit with its arrows holds only values of its range; a page that sends another is not believed.
  if (!value || *value < layout.minimum || *value > layout.maximum) return std::nullopt;
  return value;
}

}  // namespace

bool PageEditorDialogs::ConfirmModelChange() {
  // Only an answer equal to Yes confirms; no answer, or any other answer, compares unequal and
  // gives false.
  return page::Ask<contract::request::SelectKeyboard>({}) == QuestionAnswer::Yes;
}

void PageEditorDialogs::ShowKeyWordTable() {
  contract::KeyWordTable table;
  // One row list per reference group, in the groups' order, with each word and description
  // converted to UTF-8.
  for (const std::vector<KeyWordReferenceEntry>& group : KeyWordReferenceGroups()) {
    std::vector<contract::KeyWordRow>& rows = table.groups.emplace_back();
    for (const KeyWordReferenceEntry& entry : group) {
      rows.push_back({page::Latin1ToUtf8(entry.word), page::Latin1ToUtf8(entry.description)});
    }
  }
  // The answer is not read; the call returns only once the page resolves its promise.
  page::Ask<contract::request::KeyWords>(table);
}

void PageEditorDialogs::ShowAbout() { page::Ask<contract::request::About>({}); }

std::optional<int> PageEditorDialogs::SelectPort(int preselected) {
  // In the list that is sent, index 0 is PS/2 and index 1 is USB; `preselected` picks the starting
  // item.
  const std::optional<int> choice = page::Ask<contract::request::SelectPort>(
      {"Select Communication Port", "Port Name:", {"PS/2", "USB"}, preselected});
  // The list holds its two items only; anything else from the page is no choice.
  if (!choice || *choice < 0 || *choice > 1) return std::nullopt;
  return choice;
}

std::optional<int> PageEditorDialogs::AskDelayTime() { return AskNumber(kDelayTimeLayout); }

std::optional<int> PageEditorDialogs::AskShiftLevel() { return AskNumber(kShiftLevelLayout); }

std::optional<int> PageEditorDialogs::AskAsciiCode() {
  std::string text = std::to_string(asciicode::kInitialCode);
  for (;;) {
    // Each round sends the text last typed, so after an error the user sees and edits their own
    // input.
    std::optional<std::string> answer = page::Ask<contract::request::AsciiCode>({asciicode::kCaption, text});
    if (!answer) return std::nullopt;
    text = std::move(*answer);
    // ParseAsciiCode gets the Latin-1 form of the answer and gives either the code or a message
    // text.
    const std::variant<int, std::string> parsed = ParseAsciiCode(page::Utf8ToLatin1(text));
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    // The framework's range message, and the dialog stays open with the text as typed.
    services_.ShowMessage(std::get<std::string>(parsed), MessageIcon::Exclamation, kEditorCaption);
  }
}

std::optional<std::string> PageEditorDialogs::AskScanCode() {
  contract::ScanCodeRequest request{scancode::kCaption, {}, std::string(scancode::kInitialWord)};
  // The words are offered in UTF-8; the answer comes back as Latin-1 and is not checked against
  // the list here.
  for (std::string_view word : ScanCodeWords()) request.words.push_back(page::Latin1ToUtf8(word));
  const std::optional<std::string> answer = page::Ask<contract::request::ScanCode>(request);
  if (!answer) return std::nullopt;
  return page::Utf8ToLatin1(*answer);
}

bool PageEditorDialogs::EditKeyboardProperties(KeyboardSettings& values) { return EditKeyboardPropertiesOnPage(values); }

bool PageEditorDialogs::EditReaderProperties(ReaderSettings& values) {
  return EditReaderPropertiesOnPage(values, services_);
}

}  // namespace zarvo
