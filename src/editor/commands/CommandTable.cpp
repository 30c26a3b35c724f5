/*
 * Holds the editor's menus, prompt strings, toolbar and shortcuts as constexpr arrays in an
 * anonymous namespace and hands them out as spans. The spans stay valid for the whole run because
 * the arrays have static storage. Prompt lookups split one stored string at its first newline into
 * status-bar text and tooltip. IsLabelOnlyHint cross-checks the menu table against the shortcut
 * table, looking for a Ctrl hint in a label that no shortcut backs.
 */
#include "commands/CommandTable.h"

#include "input/KeyEvent.h"

namespace zarvo {
namespace {

using namespace command;

// Value-initialised: an empty label and id 0, which MenuItem::IsSeparator treats as a separator.
constexpr MenuItem kSeparator{};

// The text after a tab is only a hint, but IsLabelOnlyHint compares it with kShortcuts, so editing
// a hint here changes which Ctrl keys are swallowed.
constexpr MenuItem kTemplateMenu[] = {
    {"&New\tCtrl+N", New},
    {"&Load...\tCtrl+L", Load},
    {"&Save\tCtrl+S", Save},
    {"Save &As...", SaveAs},
    kSeparator,
    {"Load &Default\tCtrl+D", LoadDefault},
    kSeparator,
    {"&Import Text Data\tCtrl+I", ImportText},
    {"&Export Text Data\tCtrl+E", ExportText},
    kSeparator,
    {"&Print Legends...", PrintLegends},
    kSeparator,
    {"E&xit", Exit},
};

constexpr MenuItem kKeyboardMenu[] = {
    {"TQ210", SelectTQ210}, {"TQ230", SelectTQ230}, {"TQ480", SelectTQ480},
    {"MV130", SelectMV130}, {"MV150", SelectMV150}, {"MV110", SelectMV110},
};

constexpr MenuItem kKeyEditMenu[] = {
    {"&Undo\tCtrl+Z", Undo},
    {"&Redo\tCtrl+Y", Redo},
    kSeparator,
    {"Cu&t\tCtrl+X", Cut},
    {"C&opy\tCtrl+C", Copy},
    {"&Paste\tCtrl+V", Paste},
    kSeparator,
    {"&Clear Current Key", ClearKey},
    {"Set &ASCII Mode", SetAsciiMode},
    {"Set &ScanCode Mode", SetScanCodeMode},
    {"Insert &Caps Code", InsertCapsCode},
    {"Insert &Delay Time", InsertDelayTime},
    {"Enter &Level Separator", EnterLevelSeparator},
    {"Enter &Shift Level code", EnterShiftLevel},
    {"&Enter ASCII Code", EnterAsciiCode},
    {"Switch ASCII Display mode", SwitchAsciiDisplay},
    {"Select Scan Code", SelectScanCode},
};

constexpr MenuItem kConfigurationMenu[] = {
    {"&Read From KB", ReadFromKeyboard},
    {"&Write Into KB", WriteIntoKeyboard},
    {"Config &KB Properties", KeyboardProperties},
    {"Config &MR properties", ReaderProperties},
};

constexpr MenuItem kTestingMenu[] = {
    {"Keyboard Output", KeyboardOutput},
};

constexpr MenuItem kViewMenu[] = {
    {"&Toolbar", ViewToolbar},
    {"&Status Bar", ViewStatusBar},
};

constexpr MenuItem kHelpMenu[] = {
    {"&About Zarvo...", About},
    {"Key Word &List", KeyWordList},
    {"Keyboard &connection", KeyboardConnection},
};

// Each span binds to a whole array above, so adding an item to a menu array needs no change here.
constexpr MenuDefinition kMenuBar[] = {
    {"&Template", kTemplateMenu},        {"Key&board", kKeyboardMenu}, {"&Key Edit", kKeyEditMenu},
    {"&Configuration", kConfigurationMenu}, {"T&esting", kTestingMenu}, {"&View", kViewMenu},
    {"&Help", kHelpMenu},
};

struct Prompt {
  CommandId id;
  std::string_view text;
};

// Searched linearly and the first match wins, so a duplicated id would hide the later entry. An
// entry without a newline yields the whole string as its status prompt and has no tooltip.
constexpr Prompt kPrompts[] = {
    {New, "Create a new Template\nNew Template"},
    {Load, "Load from template file\nLoad Template"},
    {Save, "Save to template file\nSave Template"},
    {SaveAs, "Save the active Template with a new name\nSave As"},
    {LoadDefault, "Load default template\nDefault"},
    {ImportText, "Import template data from a text file\nImport text data"},
    {ExportText, "Export template data from a text file\nExport text data"},
    {PrintLegends, "Print a label for every key at the keyboard's real size\nPrint legends"},
    {Exit, "Quit the application; prompts to save documents\nExit"},
    {SelectTQ210, "Select TQ210 keyboard\nTQ210"},
    {SelectTQ230, "Select TQ230 keyboard\nTQ230"},
    {SelectTQ480, "Select TQ480 keyboard\nTQ480"},
    {SelectMV130, "Select MV130 keyboard\nMV130"},
    {SelectMV150, "Select MV150 keyboard\nMV150"},
    {SelectMV110, "Select MV110 Keyboard\nMV110"},
    {Undo, "Undo the last change\nUndo"},
    {Redo, "Redo the change undone last\nRedo"},
    {Cut, "Move the current key content to the clipboard\nCut"},
    {Copy, "Copy the current key content to the clipboard\nCopy"},
    {Paste, "Replace the current key content with the clipboard text\nPaste"},
    {ClearKey, "Clear current key content\nClear Key"},
    {SetAsciiMode, "Set key to ASCII code mode\nASCII code mode"},
    {SetScanCodeMode, "Set key to scan code mode\nScan code mode"},
    {InsertCapsCode, "Insert a Caps function code\nInsert caps code"},
    {InsertDelayTime, "Insert inter-string delay time function code\nInsert Delay time"},
    {EnterLevelSeparator, "Enter level-separator function code\nEnter Level separator"},
    {EnterShiftLevel, "Enter multi-level function code\nMulti-level code"},
    {EnterAsciiCode, "Enter ASCII code as decimal\nEnter ASCII code"},
    {SwitchAsciiDisplay, "Switch ASCII display mode\nDisplay mode"},
    {SelectScanCode, "Enter scan code from list\nEnter Scan code"},
    {ReadFromKeyboard, "Read data from keyboard\nRead data"},
    {WriteIntoKeyboard, "Write data into keyboard\nWrite data"},
    {KeyboardProperties, "Config &KB Properties"},
    {ReaderProperties, "Config MR properties\nConfig MR"},
    {Rs232Protocol, "Config RS232 protocol\nConfig RS232"},
    {KeyWordList, "Special Function Key Word Table\nKey Word"},
    {KeyboardConnection, "Why a keyboard cannot be reached, and what to do\nKeyboard connection"},
    {About, "Display program information, version number and copyright\nAbout"},
    {ViewToolbar, "Show or hide the toolbar\nToggle ToolBar"},
    {ViewStatusBar, "Show or hide the status bar\nToggle StatusBar"},
};

// A 0 entry marks the gap between groups, the same value MenuItem uses for a separator.
constexpr CommandId kToolbar[] = {
    New,       Load,         Save,            0,                                       //
    Rs232Protocol, KeyboardProperties, ReaderProperties, 0,                            //
    ReadFromKeyboard, WriteIntoKeyboard, 0,                                            //
    ClearKey,  SetAsciiMode, SetScanCodeMode, 0,                                       //
    InsertCapsCode, InsertDelayTime, EnterLevelSeparator, EnterShiftLevel, 0,          //
    SelectScanCode, EnterAsciiCode, SwitchAsciiDisplay,
};

// kNone gives the plain F6 entry an explicit empty modifier mask.
constexpr unsigned kNone = 0;
constexpr unsigned kCtrl = keymodifier::kControl;
constexpr unsigned kShift = keymodifier::kShift;
constexpr unsigned kAlt = keymodifier::kAlt;

// Some commands have two keys here, such as Undo on Ctrl+Z and Alt+Backspace. Load is bound to
// Ctrl+O while its menu label shows Ctrl+L, so Ctrl+L counts as a label-only hint.
constexpr Shortcut kShortcuts[] = {
    {kCtrl, "N", New},
    {kCtrl, "O", Load},
    {kCtrl, "S", Save},
    {kCtrl, "Z", Undo},
    {kAlt, "Backspace", Undo},
    {kCtrl, "Y", Redo},
    {kCtrl | kShift, "Z", Redo},
    {kCtrl, "X", Cut},
    {kShift, "Delete", Cut},
    {kCtrl, "C", Copy},
    {kCtrl, "Insert", Copy},
    {kCtrl, "V", Paste},
    {kShift, "Insert", Paste},
    {kNone, "F6", NextPane},
    {kShift, "F6", PreviousPane},
};

}  // namespace

std::span<const MenuDefinition> MenuBarDefinition() { return kMenuBar; }

std::string_view PromptString(CommandId id) {
  for (const Prompt& prompt : kPrompts) {
    if (prompt.id == id) return prompt.text;
  }
  return {};
}

// find returns npos when there is no newline, and substr(0, npos) keeps the whole text. An unknown
// id gives an empty prompt.
std::string_view StatusPrompt(CommandId id) {
  const std::string_view text = PromptString(id);
  return text.substr(0, text.find('\n'));
}

std::optional<std::string_view> Tooltip(CommandId id) {
  const std::string_view text = PromptString(id);
  const std::size_t newline = text.find('\n');
  // The empty text of an unknown id also ends here, so such ids get no tooltip.
  if (newline == std::string_view::npos) return std::nullopt;
  // Skips the newline itself, so a prompt that ends in a newline gives an empty tooltip rather
  // than nullopt.
  return text.substr(newline + 1);
}

std::span<const CommandId> ToolbarLayout() { return kToolbar; }

std::span<const Shortcut> ShortcutTable() { return kShortcuts; }

bool IsLabelOnlyHint(unsigned modifiers, std::string_view key) {
  constexpr std::string_view kCtrlPrefix = "Ctrl+";
  // Only the exact mask kCtrl qualifies, so Ctrl+Shift+L returns false. The key name must also
  // match the hint's case exactly.
  if (modifiers != kCtrl || key.empty()) return false;
  // A real shortcut wins: Ctrl+N and Ctrl+S are listed in kShortcuts, so they return false here.
  for (const Shortcut& shortcut : kShortcuts) {
    if (shortcut.modifiers == modifiers && shortcut.key == key) return false;
  }
  // Scans every label of every menu. Separators have an empty label and no tab, so they are
  // skipped.
  for (const MenuDefinition& menu : kMenuBar) {
    for (const MenuItem& item : menu.items) {
      const std::size_t tab = item.label.find('\t');
      if (tab == std::string_view::npos) continue;
      const std::string_view hint = item.label.substr(tab + 1);
      // The hint must begin with "Ctrl+" and the rest must equal the whole key. For example,
      // Load's hint "Ctrl+L" with key "L" returns true.
      if (hint.substr(0, kCtrlPrefix.size()) == kCtrlPrefix && hint.substr(kCtrlPrefix.size()) == key) return true;
    }
  }
  // A Ctrl key with neither a shortcut nor a hint, such as Ctrl+Q, falls through to here and is
  // not treated as a hint.
  return false;
}

}  // namespace zarvo
