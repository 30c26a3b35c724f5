#pragma once
// Everything the WebAssembly module and the page say to each other, declared once: the questions the module asks
// the page (their wire names, what they carry, what the page answers), the page's functions the module calls, the
// module's functions the page calls, and the core's facts the page builds on (command ids, template names, the
// view's size, the dialog font's base units, the key modifier and lock bits). The module's JSON and the page's
// TypeScript (build/web/generated/contract.ts, written by zarvo-contract-ts) are both made from these declarations;
// the contract's version is a hash of that TypeScript, so a page and a module built from different declarations
// tell each other apart.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "Contract.h"
#include "UserInterfaceServices.h"

namespace zarvo::contract {

// ---- what the questions carry

template <>
struct WireEnum<MessageIcon> {
  static constexpr std::string_view kTypeName = "MessageIcon";
  static constexpr std::array<std::pair<MessageIcon, std::string_view>, 4> kValues{{
      {MessageIcon::Exclamation, "exclamation"},
      {MessageIcon::Stop, "stop"},
      {MessageIcon::Information, "information"},
      {MessageIcon::None, "none"},
  }};
};

// The buttons of a question box, which are also its answers.
template <>
struct WireEnum<QuestionAnswer> {
  static constexpr std::string_view kTypeName = "QuestionButton";
  static constexpr std::array<std::pair<QuestionAnswer, std::string_view>, 3> kValues{{
      {QuestionAnswer::Yes, "Yes"},
      {QuestionAnswer::No, "No"},
      {QuestionAnswer::Cancel, "Cancel"},
  }};
};

struct Empty {
  static constexpr std::string_view kTypeName = "Empty";
  static constexpr auto Fields() { return std::tuple<>(); }
};

struct MessageRequest {
  std::string text;
  MessageIcon icon = MessageIcon::None;
  std::string caption;
  static constexpr std::string_view kTypeName = "MessageRequest";
  static constexpr auto Fields() {
    return std::make_tuple(F("text", &MessageRequest::text), F("icon", &MessageRequest::icon),
                           F("caption", &MessageRequest::caption));
  }
};

struct QuestionRequest {
  std::string text;
  std::string caption;
  std::vector<QuestionAnswer> buttons;
  static constexpr std::string_view kTypeName = "QuestionRequest";
  static constexpr auto Fields() {
    return std::make_tuple(F("text", &QuestionRequest::text), F("caption", &QuestionRequest::caption),
                           F("buttons", &QuestionRequest::buttons));
  }
};

struct PortQuestion {
  std::string caption;
  std::string label;
  std::vector<std::string> choices;
  int choice = 0;
  static constexpr std::string_view kTypeName = "PortQuestion";
  static constexpr auto Fields() {
    return std::make_tuple(F("caption", &PortQuestion::caption), F("label", &PortQuestion::label),
                           F("choices", &PortQuestion::choices), F("choice", &PortQuestion::choice));
  }
};

struct KeyWordRow {
  std::string word;
  std::string description;
  static constexpr std::string_view kTypeName = "KeyWordRow";
  static constexpr auto Fields() {
    return std::make_tuple(F("word", &KeyWordRow::word), F("description", &KeyWordRow::description));
  }
};

struct KeyWordTable {
  std::vector<std::vector<KeyWordRow>> groups;
  static constexpr std::string_view kTypeName = "KeyWordTable";
  static constexpr auto Fields() { return std::make_tuple(F("groups", &KeyWordTable::groups)); }
};

// Put Delay Time and Put Shift Level Code: dialog units, except the edit's rectangle, which is in pixels.
struct NumberLayout {
  std::string caption;
  int width = 0, height = 0;
  std::string label;
  int labelX = 0, labelY = 0;
  std::string rangeLabel;
  int rangeLabelX = 0, rangeLabelY = 0;
  int editLeft = 0, editRight = 0, editTop = 0, editBottom = 0;
  int buttonX = 0, okY = 0, cancelY = 0;
  int minimum = 0, maximum = 0, value = 0;
  static constexpr std::string_view kTypeName = "NumberLayout";
  static constexpr auto Fields() {
    using L = NumberLayout;
    return std::make_tuple(F("caption", &L::caption), F("width", &L::width), F("height", &L::height),
                           F("label", &L::label), F("labelX", &L::labelX), F("labelY", &L::labelY),
                           F("rangeLabel", &L::rangeLabel), F("rangeLabelX", &L::rangeLabelX),
                           F("rangeLabelY", &L::rangeLabelY), F("editLeft", &L::editLeft),
                           F("editRight", &L::editRight), F("editTop", &L::editTop), F("editBottom", &L::editBottom),
                           F("buttonX", &L::buttonX), F("okY", &L::okY), F("cancelY", &L::cancelY),
                           F("minimum", &L::minimum), F("maximum", &L::maximum), F("value", &L::value));
  }
};

struct AsciiCodeRequest {
  std::string caption;
  std::string text;
  static constexpr std::string_view kTypeName = "AsciiCodeRequest";
  static constexpr auto Fields() {
    return std::make_tuple(F("caption", &AsciiCodeRequest::caption), F("text", &AsciiCodeRequest::text));
  }
};

struct ScanCodeRequest {
  std::string caption;
  std::vector<std::string> words;
  std::string text;
  static constexpr std::string_view kTypeName = "ScanCodeRequest";
  static constexpr auto Fields() {
    return std::make_tuple(F("caption", &ScanCodeRequest::caption), F("words", &ScanCodeRequest::words),
                           F("text", &ScanCodeRequest::text));
  }
};

// A file to open or a name to save under. `accept` is the one extension the picker offers ("" for any).
struct FileQuestion {
  std::string title;
  std::optional<std::string> proposedName;
  std::optional<std::string> okButtonText;
  std::string accept;
  static constexpr std::string_view kTypeName = "FileQuestion";
  static constexpr auto Fields() {
    return std::make_tuple(F("title", &FileQuestion::title), F("proposedName", &FileQuestion::proposedName),
                           F("okButtonText", &FileQuestion::okButtonText), F("accept", &FileQuestion::accept));
  }
};

// Where in the module's files the page put the picked file (or will take the saved one from).
struct PickedFile {
  std::string path;
  static constexpr std::string_view kTypeName = "PickedFile";
  static constexpr auto Fields() { return std::make_tuple(F("path", &PickedFile::path)); }
};

// ---- the settings dialogs as forms

enum class FormControlKind { Button, Default, Edit, Radio, Check, Label, Group, List, Spin };
template <>
struct WireEnum<FormControlKind> {
  static constexpr std::string_view kTypeName = "FormControlKind";
  static constexpr std::array<std::pair<FormControlKind, std::string_view>, 9> kValues{{
      {FormControlKind::Button, "button"},
      {FormControlKind::Default, "default"},
      {FormControlKind::Edit, "edit"},
      {FormControlKind::Radio, "radio"},
      {FormControlKind::Check, "check"},
      {FormControlKind::Label, "label"},
      {FormControlKind::Group, "group"},
      {FormControlKind::List, "list"},
      {FormControlKind::Spin, "spin"},
  }};
};

// A check box's or radio button's state, a list's selected index, an edit's text.
using FormValue = std::variant<bool, int, std::string>;

struct FormControl {
  int index = 0;
  int id = 0;
  FormControlKind kind = FormControlKind::Label;
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;
  bool pixels = false;  // placed in pixels of the client area, not in dialog units
  bool shown = true;
  bool enabled = true;
  std::optional<FormValue> value;
  int container = -1;        // index of the group box it is drawn in, -1 for none
  std::optional<int> label;  // index of the label that names it
  std::optional<std::vector<std::string>> items;
  std::optional<int> limit;
  std::optional<bool> checkOnLeave;
  std::optional<int> minimum;
  std::optional<int> maximum;
  static constexpr std::string_view kTypeName = "FormControl";
  static constexpr auto Fields() {
    using C = FormControl;
    return std::make_tuple(F("index", &C::index), F("id", &C::id), F("kind", &C::kind), F("text", &C::text),
                           F("x", &C::x), F("y", &C::y), F("width", &C::width), F("height", &C::height),
                           F("pixels", &C::pixels), F("shown", &C::shown), F("enabled", &C::enabled),
                           F("value", &C::value), F("container", &C::container), F("label", &C::label),
                           F("items", &C::items), F("limit", &C::limit), F("checkOnLeave", &C::checkOnLeave),
                           F("minimum", &C::minimum), F("maximum", &C::maximum));
  }
};

struct FormFont {
  std::string family;
  int pixelSize = 0;
  static constexpr std::string_view kTypeName = "FormFont";
  static constexpr auto Fields() {
    return std::make_tuple(F("family", &FormFont::family), F("pixelSize", &FormFont::pixelSize));
  }
};

struct FormDescription {
  std::string caption;
  int width = 0, height = 0;
  FormFont font;
  int cancelId = 0;          // the button whose click is Cancel
  int closedListHeight = 0;  // a drop-down list's height while closed, whatever its resource height
  std::vector<FormControl> controls;
  static constexpr std::string_view kTypeName = "FormDescription";
  static constexpr auto Fields() {
    using D = FormDescription;
    return std::make_tuple(F("caption", &D::caption), F("width", &D::width), F("height", &D::height),
                           F("font", &D::font), F("cancelId", &D::cancelId),
                           F("closedListHeight", &D::closedListHeight), F("controls", &D::controls));
  }
};

// What the open form shows from now on: control id -> value.
struct FormShow {
  std::map<std::string, FormValue> show;
  static constexpr std::string_view kTypeName = "FormShow";
  static constexpr auto Fields() { return std::make_tuple(F("show", &FormShow::show)); }
};

enum class FormEventKind { Ok, Cancel, Leave, Step, Commit };
template <>
struct WireEnum<FormEventKind> {
  static constexpr std::string_view kTypeName = "FormEventKind";
  static constexpr std::array<std::pair<FormEventKind, std::string_view>, 5> kValues{{
      {FormEventKind::Ok, "ok"},
      {FormEventKind::Cancel, "cancel"},
      {FormEventKind::Leave, "leave"},
      {FormEventKind::Step, "step"},
      {FormEventKind::Commit, "commit"},
  }};
};

// One thing the user did in a form, with every control's value at that moment (control id -> value).
struct FormEvent {
  FormEventKind event = FormEventKind::Cancel;
  std::map<std::string, FormValue> values;
  std::optional<int> id;     // the control left, stepped or committed
  std::optional<int> steps;  // an arrow's steps, up positive
  std::optional<int> focus;  // the control that had the focus at OK (0: none)
  static constexpr std::string_view kTypeName = "FormEvent";
  static constexpr auto Fields() {
    return std::make_tuple(F("event", &FormEvent::event), F("values", &FormEvent::values), F("id", &FormEvent::id),
                           F("steps", &FormEvent::steps), F("focus", &FormEvent::focus));
  }
};

// ---- the questions: the module waits for the page's answer (an optional answer may be null: the user declined)

#define ZARVO_CONTRACT_REQUEST(Type, wire, PayloadType, AnswerType) \
  struct Type {                                                     \
    static constexpr std::string_view kName = wire;                 \
    using Payload = PayloadType;                                    \
    using Answer = AnswerType;                                      \
  }

namespace request {
ZARVO_CONTRACT_REQUEST(Message, "message", MessageRequest, Nothing);
ZARVO_CONTRACT_REQUEST(Question, "question", QuestionRequest, QuestionAnswer);
ZARVO_CONTRACT_REQUEST(SelectPort, "selectport", PortQuestion, std::optional<int>);
ZARVO_CONTRACT_REQUEST(SelectKeyboard, "selectkeyboard", Empty, QuestionAnswer);
ZARVO_CONTRACT_REQUEST(About, "about", Empty, Nothing);
ZARVO_CONTRACT_REQUEST(KeyWords, "keywords", KeyWordTable, Nothing);
ZARVO_CONTRACT_REQUEST(Number, "number", NumberLayout, std::optional<int>);
ZARVO_CONTRACT_REQUEST(AsciiCode, "asciicode", AsciiCodeRequest, std::optional<std::string>);
ZARVO_CONTRACT_REQUEST(ScanCode, "scancode", ScanCodeRequest, std::optional<std::string>);
ZARVO_CONTRACT_REQUEST(FormOpen, "form.open", FormDescription, FormEvent);
ZARVO_CONTRACT_REQUEST(FormNext, "form.next", FormShow, std::optional<FormEvent>);
ZARVO_CONTRACT_REQUEST(FormClose, "form.close", Empty, Nothing);
ZARVO_CONTRACT_REQUEST(Open, "open", FileQuestion, std::optional<PickedFile>);
ZARVO_CONTRACT_REQUEST(Save, "save", FileQuestion, std::optional<PickedFile>);

using All = std::tuple<Message, Question, SelectPort, SelectKeyboard, About, KeyWords, Number, AsciiCode, ScanCode,
                       FormOpen, FormNext, FormClose, Open, Save>;
}  // namespace request

#undef ZARVO_CONTRACT_REQUEST

// ---- the page's functions the module calls (Module.zarvoPage): a group is an object of its own on it

// The page's bytes: a Uint8Array on its side.
struct Bytes {};

constexpr std::size_t CountNames(std::string_view names) {
  if (names.empty()) return 0;
  std::size_t count = 1;
  for (const char c : names) count += c == ',' ? 1 : 0;
  return count;
}

// `names` are the parameters' names, comma-separated (the TypeScript's); an optional function, or one of an
// optional group, may be missing on the page, and a call of it then does nothing.
#define ZARVO_CONTRACT_CALL(Type, group, wire, optional, names, ...)                                       \
  struct Type {                                                                                            \
    static constexpr std::string_view kGroup = group;                                                      \
    static constexpr std::string_view kName = wire;                                                        \
    static constexpr bool kOptional = optional;                                                            \
    static constexpr std::string_view kParameters = names;                                                 \
    using Signature = __VA_ARGS__;                                                                         \
    static_assert(CountNames(kParameters) == SignatureOf<Signature>::kArity, "a name for each parameter"); \
  }

namespace callback {
ZARVO_CONTRACT_CALL(Repaint, "", "repaint", false, "area", void(int));
ZARVO_CONTRACT_CALL(Status, "", "status", false, "text", void(std::string));
ZARVO_CONTRACT_CALL(ClipboardWrite, "", "clipboardWrite", false, "text", void(std::string));
ZARVO_CONTRACT_CALL(OutputTest, "", "outputTest", false, "active,text", void(bool, std::string));
ZARVO_CONTRACT_CALL(PickedFile, "", "pickedFile", true, "path", std::optional<Bytes>(std::string));
ZARVO_CONTRACT_CALL(PickedFileStored, "", "pickedFileStored", true, "path,version", void(std::string, double));
// The canvas is drawn on hundreds of times a paint: JsCanvas calls these through EM_JS of its own, not page::Call.
ZARVO_CONTRACT_CALL(Rectangle, "canvas", "rectangle", false, "left,top,right,bottom,fill,border,width",
                    void(int, int, int, int, int, int, int));
ZARVO_CONTRACT_CALL(Line, "canvas", "line", false, "x1,y1,x2,y2,colour,width", void(int, int, int, int, int, int));
ZARVO_CONTRACT_CALL(Text, "canvas", "text", false, "x,y,glyphs,colour,background,progress",
                    void(int, int, std::string, int, int, bool));
ZARVO_CONTRACT_CALL(Polygon, "canvas", "polygon", false, "corners,fill,outline,width",
                    void(std::vector<int>, int, int, int));
ZARVO_CONTRACT_CALL(Ellipse, "canvas", "ellipse", false, "left,top,right,bottom,fill,border,width",
                    void(int, int, int, int, int, int, int));
ZARVO_CONTRACT_CALL(TransferRunning, "transfer", "running", true, "on", void(bool));
ZARVO_CONTRACT_CALL(OpenBar, "transfer", "openBar", true, "id,left,top,right,bottom,minimum,maximum",
                    void(int, int, int, int, int, int, int));
ZARVO_CONTRACT_CALL(StepBar, "transfer", "stepBar", true, "position", void(int));
ZARVO_CONTRACT_CALL(CloseBar, "transfer", "closeBar", true, "", void());
ZARVO_CONTRACT_CALL(ViewSize, "transfer", "viewSize", true, "", int());

using All = std::tuple<Repaint, Status, ClipboardWrite, OutputTest, PickedFile, PickedFileStored, Rectangle, Line, Text,
                       Polygon, Ellipse, TransferRunning, OpenBar, StepBar, CloseBar, ViewSize>;
}  // namespace callback

// ---- the module's functions the page calls: bound with embind (they answer at once) ...

namespace binding {
ZARVO_CONTRACT_CALL(ContractVersion, "", "contractVersion", false, "", std::string());
ZARVO_CONTRACT_CALL(Tables, "", "tables", false, "", std::string());
ZARVO_CONTRACT_CALL(CommandState, "", "commandState", false, "id", int(int));
ZARVO_CONTRACT_CALL(Paint, "", "paint", false, "width,height", void(int, int));
ZARVO_CONTRACT_CALL(Caption, "", "caption", false, "", std::string());
ZARVO_CONTRACT_CALL(IsModified, "", "isModified", false, "", bool());
ZARVO_CONTRACT_CALL(PositionOfCode, "", "positionOfCode", false, "code", int(const std::string&));
ZARVO_CONTRACT_CALL(SelectedKey, "", "selectedKey", false, "", int());
// The selected key's name, a tab, and what its content line shows: the view's text for assistive technology.
ZARVO_CONTRACT_CALL(SelectedKeyText, "", "selectedKeyText", false, "", std::string());
ZARVO_CONTRACT_CALL(OutputTestClick, "", "outputTestClick", false, "x,y", void(int, int));
ZARVO_CONTRACT_CALL(PaintOutputTest, "", "paintOutputTest", false, "width,height", void(int, int));
ZARVO_CONTRACT_CALL(TakeClipboardText, "", "takeClipboardText", false, "text", void(const std::string&));
ZARVO_CONTRACT_CALL(PaintToolbarPicture, "", "paintToolbarPicture", false, "id", void(int));
ZARVO_CONTRACT_CALL(HasToolbarPicture, "", "hasToolbarPicture", false, "id", bool(int));
// The program's picture, which About shows as the desktop's does, on the page's canvas as a toolbar picture is.
ZARVO_CONTRACT_CALL(PaintProgramPicture, "", "paintProgramPicture", false, "", void());
// The page's files (src/web/files): bytes in before the document reads, out after it wrote; versions below 2^53.
ZARVO_CONTRACT_CALL(PutFile, "", "putFile", false, "path,bytes", double(const std::string&, Bytes));
ZARVO_CONTRACT_CALL(TakeFile, "", "takeFile", false, "path", std::optional<Bytes>(const std::string&));
ZARVO_CONTRACT_CALL(FileVersion, "", "fileVersion", false, "path", double(const std::string&));
ZARVO_CONTRACT_CALL(MakeFolders, "", "makeFolders", false, "path", bool(const std::string&));

using All = std::tuple<ContractVersion, Tables, CommandState, Paint, Caption, IsModified, PositionOfCode, SelectedKey, SelectedKeyText,
                       OutputTestClick, PaintOutputTest, TakeClipboardText, PaintToolbarPicture, HasToolbarPicture,
                       PaintProgramPicture,
                       PutFile, TakeFile, FileVersion, MakeFolders>;
}  // namespace binding

// ... and plain C functions, called through ccall with {async: true}: they may wait for a dialog.
namespace entry {
ZARVO_CONTRACT_CALL(Start, "", "zarvo_start", false, "", void());
ZARVO_CONTRACT_CALL(Command, "", "zarvo_command", false, "id", void(int));
ZARVO_CONTRACT_CALL(Click, "", "zarvo_click", false, "x,y", void(int, int));
// `code` is KeyboardEvent.code; `locks` the lock bits below, -1 when the event told none.
ZARVO_CONTRACT_CALL(Key, "", "zarvo_key", false, "code,release,autoRepeat,modifiers,locks,text",
                    int(const char*, int, int, int, int, const char*));

using All = std::tuple<Start, Command, Click, Key>;
}  // namespace entry

#undef ZARVO_CONTRACT_CALL

// ---- the bars' tables, which the module hands over as JSON (binding::Tables)

struct MenuEntry {
  std::string label;  // a tab, then the shortcut's hint; "&" before the access key
  int id = 0;         // 0: a separator
  static constexpr std::string_view kTypeName = "MenuEntry";
  static constexpr auto Fields() { return std::make_tuple(F("label", &MenuEntry::label), F("id", &MenuEntry::id)); }
};

struct Menu {
  std::string title;
  std::vector<MenuEntry> items;
  static constexpr std::string_view kTypeName = "Menu";
  static constexpr auto Fields() { return std::make_tuple(F("title", &Menu::title), F("items", &Menu::items)); }
};

struct Prompt {
  std::string status;
  std::optional<std::string> tooltip;
  static constexpr std::string_view kTypeName = "Prompt";
  static constexpr auto Fields() {
    return std::make_tuple(F("status", &Prompt::status), F("tooltip", &Prompt::tooltip));
  }
};

struct ShortcutEntry {
  int modifiers = 0;  // the modifier bits below
  std::string key;    // as KeyboardEvent.key names it, letters in capitals
  int id = 0;
  static constexpr std::string_view kTypeName = "ShortcutEntry";
  static constexpr auto Fields() {
    return std::make_tuple(F("modifiers", &ShortcutEntry::modifiers), F("key", &ShortcutEntry::key),
                           F("id", &ShortcutEntry::id));
  }
};

// The small dialogs' texts, as the desktop's widgets show them.
struct DialogTexts {
  std::string selectKeyboardCaption;
  std::string selectKeyboardLines;
  std::string aboutCaption;
  std::string aboutVersionLine;
  std::string asciiCodeLabel;
  std::string asciiCodeRange;
  std::string scanCodeLabel;
  std::string keyWordsCaption;
  std::string keyWordsHeader;  // the reference's first line: its column titles between tabs
  std::string keyWordsNote;    // the note below the table, lines ending with '\n'
  static constexpr std::string_view kTypeName = "DialogTexts";
  static constexpr auto Fields() {
    using D = DialogTexts;
    return std::make_tuple(F("selectKeyboardCaption", &D::selectKeyboardCaption),
                           F("selectKeyboardLines", &D::selectKeyboardLines), F("aboutCaption", &D::aboutCaption),
                           F("aboutVersionLine", &D::aboutVersionLine), F("asciiCodeLabel", &D::asciiCodeLabel),
                           F("asciiCodeRange", &D::asciiCodeRange), F("scanCodeLabel", &D::scanCodeLabel),
                           F("keyWordsCaption", &D::keyWordsCaption), F("keyWordsHeader", &D::keyWordsHeader),
                           F("keyWordsNote", &D::keyWordsNote));
  }
};

// The notes the page shows above the view before any transfer, from the link's table of causes: the cause and
// its fix, in full sentences.
struct ConnectionNotes {
  std::string notSecureContext;  // served over plain HTTP from a host name
  std::string noWebHid;          // a browser without WebHID
  static constexpr std::string_view kTypeName = "ConnectionNotes";
  static constexpr auto Fields() {
    return std::make_tuple(F("notSecureContext", &ConnectionNotes::notSecureContext),
                           F("noWebHid", &ConnectionNotes::noWebHid));
  }
};

struct Tables {
  std::vector<Menu> menus;
  std::vector<int> toolbar;               // command ids, 0 for a separator
  std::map<std::string, Prompt> prompts;  // by command id
  std::vector<ShortcutEntry> shortcuts;
  std::string idlePrompt;
  DialogTexts texts;
  ConnectionNotes connection;
  static constexpr std::string_view kTypeName = "Tables";
  static constexpr auto Fields() {
    return std::make_tuple(F("menus", &Tables::menus), F("toolbar", &Tables::toolbar), F("prompts", &Tables::prompts),
                           F("shortcuts", &Tables::shortcuts), F("idlePrompt", &Tables::idlePrompt),
                           F("texts", &Tables::texts), F("connection", &Tables::connection));
  }
};

// ---- the core's facts the page builds on: constants of the generated TypeScript

// zarvo_key's lock bits.
inline constexpr int kCapsLockBit = 1;
inline constexpr int kNumLockBit = 2;
inline constexpr int kScrollLockBit = 4;

// The commands the page treats on its own: the bars it shows or hides, Paste, before which it reads the system
// clipboard.
struct PageCommands {
  int ViewToolbar = 0;
  int ViewStatusBar = 0;
  int Paste = 0;
  static constexpr std::string_view kTypeName = "PageCommands";
  static constexpr auto Fields() {
    return std::make_tuple(F("ViewToolbar", &PageCommands::ViewToolbar),
                           F("ViewStatusBar", &PageCommands::ViewStatusBar), F("Paste", &PageCommands::Paste));
  }
};

struct Size {
  int width = 0;
  int height = 0;
  static constexpr std::string_view kTypeName = "Size";
  static constexpr auto Fields() { return std::make_tuple(F("width", &Size::width), F("height", &Size::height)); }
};

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  static constexpr std::string_view kTypeName = "Box";
  static constexpr auto Fields() {
    return std::make_tuple(F("left", &Box::left), F("top", &Box::top), F("right", &Box::right),
                           F("bottom", &Box::bottom));
  }
};

// A dialog font's average character width and height in pixels: a dialog unit is a quarter of the one across, an
// eighth of the other down.
struct BaseUnits {
  int x = 0;
  int y = 0;
  static constexpr std::string_view kTypeName = "BaseUnits";
  static constexpr auto Fields() { return std::make_tuple(F("x", &BaseUnits::x), F("y", &BaseUnits::y)); }
};

struct ModifierBits {
  int shift = 0, control = 0, alt = 0, meta = 0;
  static constexpr std::string_view kTypeName = "ModifierBits";
  static constexpr auto Fields() {
    return std::make_tuple(F("shift", &ModifierBits::shift), F("control", &ModifierBits::control),
                           F("alt", &ModifierBits::alt), F("meta", &ModifierBits::meta));
  }
};

struct LockBits {
  int capsLock = 0, numLock = 0, scrollLock = 0;
  static constexpr std::string_view kTypeName = "LockBits";
  static constexpr auto Fields() {
    return std::make_tuple(F("capsLock", &LockBits::capsLock), F("numLock", &LockBits::numLock),
                           F("scrollLock", &LockBits::scrollLock));
  }
};

// The keyboard output test's window in the view, title bar and border included; its text box and "Quit" box in
// its client area.
struct OutputTestWindow {
  std::string title;
  Box frame;
  int captionHeight = 0;
  int border = 0;
  Box text;
  Box quit;
  static constexpr std::string_view kTypeName = "OutputTestWindow";
  static constexpr auto Fields() {
    using W = OutputTestWindow;
    return std::make_tuple(F("title", &W::title), F("frame", &W::frame), F("captionHeight", &W::captionHeight),
                           F("border", &W::border), F("text", &W::text), F("quit", &W::quit));
  }
};

// The view's text: fixed columns (the caret arithmetic counts on them) in cells of one height, the progress
// display's Latin-1 texts included.
struct TextCells {
  int characterAdvance = 0;
  int lineHeight = 0;
  static constexpr std::string_view kTypeName = "TextCells";
  static constexpr auto Fields() {
    return std::make_tuple(F("characterAdvance", &TextCells::characterAdvance),
                           F("lineHeight", &TextCells::lineHeight));
  }
};

struct Facts {
  PageCommands commands;
  std::vector<std::string> defaultTemplates;  // the text templates Load Default reads, in /templates
  Size view;                                  // the keyboard view's canvas, the progress display included
  TextCells textCells;
  BaseUnits dialogBaseUnits;  // of the page's dialog font (Carlito 11 px)
  ModifierBits modifiers;
  LockBits locks;
  OutputTestWindow outputTest;
  int toolbarPictureSize = 0;
  int upDownWidth = 0;  // the arrows at a number edit's right end
  static constexpr std::string_view kTypeName = "Facts";
  static constexpr auto Fields() {
    return std::make_tuple(F("commands", &Facts::commands), F("defaultTemplates", &Facts::defaultTemplates),
                           F("view", &Facts::view), F("textCells", &Facts::textCells),
                           F("dialogBaseUnits", &Facts::dialogBaseUnits), F("modifiers", &Facts::modifiers),
                           F("locks", &Facts::locks), F("outputTest", &Facts::outputTest),
                           F("toolbarPictureSize", &Facts::toolbarPictureSize),
                           F("upDownWidth", &Facts::upDownWidth));
  }
};

Facts TheFacts();

// The page's TypeScript for all of the above, its version line included; and that version alone ("zc-" and 16 hex
// digits of a hash of the rest of the text).
std::string TypeScript();
std::string Version();

}  // namespace zarvo::contract
