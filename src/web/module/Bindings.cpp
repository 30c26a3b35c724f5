// The module's interface to the page. Calls that may wait for a dialog are C functions the page calls through
// ccall with {async: true} (this emscripten's embind cannot hand back a promise); everything that answers at once
// is bound with embind.
#include <emscripten.h>
#include <emscripten/bind.h>

#include <memory>
#include <string>
#include <type_traits>

#include "BrowserKeyCodes.h"
#include "CZarvoDoc.h"
#include "ContractJson.h"
#include "EmbindContract.h"
#include "JsCanvas.h"
#include "PageBridge.h"
#include "PageOutputTest.h"
#include "WebEditor.h"
#include "commands/CommandTable.h"
#include "KeyWordReference.h"
#include "dialogs/FrameTexts.h"
#include "protocol/ConnectionCauses.h"
#include "view/KeyboardView.h"
#include "view/ToolbarPictures.h"
#include "view/ViewPainter.h"

namespace zarvo {
namespace {

// The one editor is built on its first use, whichever entry point or binding comes first. Every
// call below shares it, and it is never destroyed while the module runs.
WebEditor& Editor() {
  static std::unique_ptr<WebEditor> editor = std::make_unique<WebEditor>();
  return *editor;
}

// The core's texts are Latin-1 bytes, and the page works in UTF-8.
std::string Utf8(std::string_view latin1) { return page::Latin1ToUtf8(latin1); }

// The small dialogs' texts, as the desktop's widgets show them.
contract::DialogTexts DialogTexts() {
  // The braced list fills contract::DialogTexts by position, so its order must follow that
  // struct's members. The keyboard prompt's two lines are joined with a newline for the page to
  // break.
  return {Utf8(texts::kSelectKeyboardCaption),
          Utf8(std::string(texts::kSelectKeyboardFirstLine) + "\n" + std::string(texts::kSelectKeyboardSecondLine)),
          Utf8(texts::kAboutCaption),
          Utf8(texts::kAboutVersionLine),
          Utf8(texts::kAsciiCodeLabel),
          Utf8(texts::kAsciiCodeRange),
          Utf8(texts::kScanCodeLabel),
          Utf8(texts::kKeyWordTableCaption),
          Utf8(KeyWordReferenceHeader()),
          Utf8(KeyWordReferenceNote())};
}

// The menus, toolbar, prompts and shortcuts as the page builds its bars from them.
std::string Tables() {
  // Prompts are keyed by the command id in decimal ("12"). A command found in both a menu and the
  // toolbar writes the same entry twice, and the second write overwrites the first.
  contract::Tables tables;
  auto addPrompt = [&tables](CommandId id) {
    contract::Prompt& prompt = tables.prompts[std::to_string(id)];
    prompt.status = Utf8(StatusPrompt(id));
    // A command without a tooltip keeps an empty tooltip.
    if (const std::optional<std::string_view> tip = Tooltip(id)) prompt.tooltip = Utf8(*tip);
  };
  for (const MenuDefinition& definition : MenuBarDefinition()) {
    contract::Menu& menu = tables.menus.emplace_back();
    menu.title = Utf8(definition.title);
    for (const MenuItem& item : definition.items) {
      // Separators stay in the list so the page can draw them, but they get no prompt.
      menu.items.push_back({Utf8(item.label), item.id});
      if (!item.IsSeparator()) addPrompt(item.id);
    }
  }
  for (const CommandId id : ToolbarLayout()) {
    tables.toolbar.push_back(id);
    // A 0 in the layout is kept in the toolbar list but has no command to prompt for.
    if (id != 0) addPrompt(id);
  }
  for (const Shortcut& shortcut : ShortcutTable()) {
    tables.shortcuts.push_back({static_cast<int>(shortcut.modifiers), std::string(shortcut.key), shortcut.id});
  }
  tables.idlePrompt = Utf8(texts::kIdlePrompt);
  tables.texts = DialogTexts();
  // The connection texts come first for a not-secure address, then for a browser without WebHID,
  // so the page can show them without calling into the module.
  tables.connection = {Utf8(ExplainCause(ConnectionCause::NotSecureContext)),
                       Utf8(ExplainCause(ConnectionCause::NoWebHid))};
  return contract::ToJson(tables).dump();
}

// Bit 0: enabled, bit 1: checked.
int CommandStateBits(int id) {
  // Enabled and checked gives 3; disabled but checked gives 2; enabled alone gives 1.
  const CommandState state = Editor().QueryCommand(static_cast<CommandId>(id));
  return (state.enabled ? 1 : 0) | (state.checked ? 2 : 0);
}

void Paint(int width, int height) { Editor().Paint(width, height); }
std::string Caption() { return Editor().Caption(); }
bool IsModified() { return Editor().IsModified(); }
int Position(const std::string& code) { return PositionOfBrowserCode(code); }
int SelectedKey() { return Editor().Session().View().State().selectedKeyNumber; }
std::string SelectedKeyText() {
  KeyboardView& keyboardView = Editor().Session().View();
  const ViewState& state = keyboardView.State();
  const CZarvoDoc& document = keyboardView.Document();
  // A position outside 0..kKeyNumberCount-1 means no key is selected, and the name part stays
  // empty.
  const bool known = state.selectedPosition >= 0 && state.selectedPosition < kKeyNumberCount;
  std::string content = view::ContentLineText(state, document);
  // Trailing spaces are cut. If the line is all spaces, find_last_not_of gives npos, npos + 1
  // wraps to 0, and the whole line is erased.
  content.erase(content.find_last_not_of(' ') + 1);
  // The answer is "name<TAB>content"; with no key selected it starts with the tab, so the page can
  // always split at the first tab.
  return Utf8((known ? document.keyNames[static_cast<std::size_t>(state.selectedPosition)] : std::string()) + "\t" +
              content);
}
void OutputTestClick(int x, int y) { Editor().Session().OutputTestClick(x, y); }
void PaintOutputTest(int width, int height) { PageOutputTest::PaintClient(width, height); }
// The toolbar's picture of a command on the page's canvas (the page points its canvas at the button's meanwhile).
void PaintToolbarPicture(int id) {
  // The drawing goes to whichever canvas the page has pointed zarvoPage.canvas at.
  JsCanvas canvas;
  DrawToolbarPicture(canvas, static_cast<CommandId>(id));
}
void PaintProgramPicture() {
  JsCanvas canvas;
  DrawProgramPicture(canvas);
}
bool ToolbarPictureExists(int id) { return HasToolbarPicture(static_cast<CommandId>(id)); }
void TakeClipboardText(const std::string& utf8) { Editor().PageClipboard().TakeSystemText(utf8); }

}  // namespace
}  // namespace zarvo

extern "C" {

// The extern "C" entry points below are what the page reaches through ccall. They may suspend
// while the browser waits for a dialog or device.
EMSCRIPTEN_KEEPALIVE void zarvo_start() { zarvo::Editor().Start(); }

EMSCRIPTEN_KEEPALIVE void zarvo_command(int id) { zarvo::Editor().RunCommand(static_cast<zarvo::CommandId>(id)); }

EMSCRIPTEN_KEEPALIVE void zarvo_click(int x, int y) { zarvo::Editor().OnClick(x, y); }

// `code` is KeyboardEvent.code; `locks` the contract's lock bits, -1 when the event told none.
EMSCRIPTEN_KEEPALIVE int zarvo_key(const char* code, int release, int autoRepeat, int modifiers, int locks,
                                   const char* text) {
  // An unknown KeyboardEvent.code leaves position 0.
  zarvo::KeyEvent event;
  event.position = zarvo::PositionOfBrowserCode(code);
  event.release = release != 0;
  event.autoRepeat = autoRepeat != 0;
  event.modifiers = static_cast<unsigned>(modifiers);
  // -1 leaves the event's lock fields as KeyEvent's defaults, not forced off.
  if (locks >= 0) {
    event.capsLock = (locks & zarvo::contract::kCapsLockBit) != 0;
    event.numLock = (locks & zarvo::contract::kNumLockBit) != 0;
    event.scrollLock = (locks & zarvo::contract::kScrollLockBit) != 0;
  }
  // The page's UTF-8 text goes to the core as Latin-1 bytes.
  event.text = zarvo::page::Utf8ToLatin1(text);
  // OnKeyEvent's bool is returned as 1 or 0.
  return zarvo::Editor().OnKeyEvent(event) ? 1 : 0;
}

}  // extern "C"

// The entry points are the contract's.
static_assert(std::is_same_v<decltype(zarvo_start), zarvo::contract::entry::Start::Signature>);
// A signature that drifts from the contract fails the build here instead of failing at run time in
// the page.
static_assert(std::is_same_v<decltype(zarvo_command), zarvo::contract::entry::Command::Signature>);
static_assert(std::is_same_v<decltype(zarvo_click), zarvo::contract::entry::Click::Signature>);
static_assert(std::is_same_v<decltype(zarvo_key), zarvo::contract::entry::Key::Signature>);

// Each Bind takes its name from the contract entry and rejects, at compile time, an implementation
// whose type does not match that entry's signature.
EMSCRIPTEN_BINDINGS(zarvo_editor) {
  using namespace zarvo::contract::binding;
  using zarvo::page::Bind;
  Bind<ContractVersion>(&zarvo::contract::Version);
  Bind<Tables>(&zarvo::Tables);
  Bind<CommandState>(&zarvo::CommandStateBits);
  Bind<Paint>(&zarvo::Paint);
  Bind<Caption>(&zarvo::Caption);
  Bind<IsModified>(&zarvo::IsModified);
  Bind<PositionOfCode>(&zarvo::Position);
  Bind<SelectedKeyText>(&zarvo::SelectedKeyText);
  Bind<SelectedKey>(&zarvo::SelectedKey);
  Bind<OutputTestClick>(&zarvo::OutputTestClick);
  Bind<PaintOutputTest>(&zarvo::PaintOutputTest);
  Bind<TakeClipboardText>(&zarvo::TakeClipboardText);
  Bind<PaintToolbarPicture>(&zarvo::PaintToolbarPicture);
  Bind<HasToolbarPicture>(&zarvo::ToolbarPictureExists);
  Bind<PaintProgramPicture>(&zarvo::PaintProgramPicture);
}
