// The module's interface to the page. Calls that may wait for a dialog are C functions the page calls through
// ccall with {async: true} (this emscripten's embind cannot hand back a promise); everything that answers at once
// is bound with embind.
#include <emscripten.h>
#include <emscripten/bind.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BrowserKeyCodes.h"
#include "JsCanvas.h"
#include "PageBridge.h"
#include "PageOutputTest.h"
#include "WebEditor.h"
#include "UserInterfaceServices.h"
#include "commands/CommandTable.h"
#include "dialogs/FrameTexts.h"
#include "view/KeyboardView.h"
#include "view/ToolbarPictures.h"

namespace zarvo {
namespace {

WebEditor& Editor() {
  static std::unique_ptr<WebEditor> editor = std::make_unique<WebEditor>();
  return *editor;
}

std::string Utf8(std::string_view latin1) { return page::Latin1ToUtf8(latin1); }

// The small dialogs' texts, as the desktop's widgets show them.
nlohmann::json DialogTexts() {
  return {{"editorCaption", Utf8(kEditorCaption)},
          {"selectKeyboardCaption", Utf8(texts::kSelectKeyboardCaption)},
          {"selectKeyboardLines", Utf8(std::string(texts::kSelectKeyboardFirstLine) + "\n" +
                                       std::string(texts::kSelectKeyboardSecondLine))},
          {"aboutCaption", Utf8(texts::kAboutCaption)},
          {"aboutVersionLine", Utf8(texts::kAboutVersionLine)},
          {"asciiCodeLabel", Utf8(texts::kAsciiCodeLabel)},
          {"asciiCodeRange", Utf8(texts::kAsciiCodeRange)},
          {"scanCodeLabel", Utf8(texts::kScanCodeLabel)}};
}

// The menus, toolbar, prompts and shortcuts as the page builds its bars from them.
std::string Tables() {
  nlohmann::json menus = nlohmann::json::array();
  nlohmann::json prompts = nlohmann::json::object();
  auto addPrompt = [&prompts](CommandId id) {
    nlohmann::json entry{{"status", Utf8(StatusPrompt(id))}};
    if (const std::optional<std::string_view> tip = Tooltip(id)) entry["tooltip"] = Utf8(*tip);
    prompts[std::to_string(id)] = std::move(entry);
  };
  for (const MenuDefinition& definition : MenuBarDefinition()) {
    nlohmann::json items = nlohmann::json::array();
    for (const MenuItem& item : definition.items) {
      items.push_back({{"label", Utf8(item.label)}, {"id", item.id}});
      if (!item.IsSeparator()) addPrompt(item.id);
    }
    menus.push_back({{"title", Utf8(definition.title)}, {"items", std::move(items)}});
  }
  nlohmann::json toolbar = nlohmann::json::array();
  for (const CommandId id : ToolbarLayout()) {
    toolbar.push_back(id);
    if (id != 0) addPrompt(id);
  }
  nlohmann::json shortcuts = nlohmann::json::array();
  for (const Shortcut& shortcut : ShortcutTable()) {
    shortcuts.push_back({{"modifiers", shortcut.modifiers}, {"key", shortcut.key}, {"id", shortcut.id}});
  }
  return nlohmann::json{{"menus", std::move(menus)},
                        {"toolbar", std::move(toolbar)},
                        {"prompts", std::move(prompts)},
                        {"shortcuts", std::move(shortcuts)},
                        {"idlePrompt", Utf8(texts::kIdlePrompt)},
                        {"applicationTitle", Utf8(texts::kApplicationTitle)},
                        {"texts", DialogTexts()},
                        {"minimumWidth", KeyboardView::kMinimumWidth},
                        {"minimumHeight", KeyboardView::kMinimumHeight}}
      .dump();
}

// Bit 0: enabled, bit 1: checked.
int CommandStateBits(int id) {
  const CommandState state = Editor().QueryCommand(static_cast<CommandId>(id));
  return (state.enabled ? 1 : 0) | (state.checked ? 2 : 0);
}

void Paint(int width, int height) { Editor().Paint(width, height); }
std::string Caption() { return Editor().Caption(); }
bool IsModified() { return Editor().IsModified(); }
int Position(const std::string& code) { return PositionOfBrowserCode(code); }
int SelectedKey() { return Editor().Session().View().State().selectedKeyNumber; }
void OutputTestClick(int x, int y) { Editor().Session().OutputTestClick(x, y); }
void PaintOutputTest(int width, int height) { PageOutputTest::PaintClient(width, height); }
// The toolbar's picture of a command on the page's canvas (the page points its canvas at the button's meanwhile).
void PaintToolbarPicture(int id) {
  JsCanvas canvas;
  DrawToolbarPicture(canvas, static_cast<CommandId>(id));
}
bool ToolbarPictureExists(int id) { return HasToolbarPicture(static_cast<CommandId>(id)); }
void TakeClipboardText(const std::string& utf8) { Editor().PageClipboard().TakeSystemText(utf8); }

}  // namespace
}  // namespace zarvo

extern "C" {

EMSCRIPTEN_KEEPALIVE void zarvo_start() { zarvo::Editor().Start(); }

EMSCRIPTEN_KEEPALIVE void zarvo_command(int id) { zarvo::Editor().RunCommand(static_cast<zarvo::CommandId>(id)); }

EMSCRIPTEN_KEEPALIVE void zarvo_click(int x, int y) { zarvo::Editor().OnClick(x, y); }

// `code` is KeyboardEvent.code; `locks` bit 0 Caps Lock, 1 Num Lock, 2 Scroll Lock, -1 when the event told none.
EMSCRIPTEN_KEEPALIVE int zarvo_key(const char* code, int release, int autoRepeat, int modifiers, int locks,
                                   const char* text) {
  zarvo::KeyEvent event;
  event.position = zarvo::PositionOfBrowserCode(code);
  event.release = release != 0;
  event.autoRepeat = autoRepeat != 0;
  event.modifiers = static_cast<unsigned>(modifiers);
  if (locks >= 0) {
    event.capsLock = (locks & 1) != 0;
    event.numLock = (locks & 2) != 0;
    event.scrollLock = (locks & 4) != 0;
  }
  event.text = zarvo::page::Utf8ToLatin1(text);
  return zarvo::Editor().OnKeyEvent(event) ? 1 : 0;
}

}  // extern "C"

EMSCRIPTEN_BINDINGS(zarvo_editor) {
  emscripten::function("tables", &zarvo::Tables);
  emscripten::function("commandState", &zarvo::CommandStateBits);
  emscripten::function("paint", &zarvo::Paint);
  emscripten::function("caption", &zarvo::Caption);
  emscripten::function("isModified", &zarvo::IsModified);
  emscripten::function("positionOfCode", &zarvo::Position);
  emscripten::function("selectedKey", &zarvo::SelectedKey);
  emscripten::function("outputTestClick", &zarvo::OutputTestClick);
  emscripten::function("paintOutputTest", &zarvo::PaintOutputTest);
  emscripten::function("takeClipboardText", &zarvo::TakeClipboardText);
  emscripten::function("paintToolbarPicture", &zarvo::PaintToolbarPicture);
  emscripten::function("hasToolbarPicture", &zarvo::ToolbarPictureExists);
}
