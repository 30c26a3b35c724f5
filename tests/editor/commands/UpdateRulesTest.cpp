/*
 * Checks the rule that turns a snapshot of editor state into each menu command's enabled and
 * checked state. Every test builds an UpdateInputs, mostly through the Inputs helper, sometimes
 * with one more field set afterwards. It then asks EvaluateUpdateRule for the CommandState of the
 * commands it names. The cases cover key mode and content, port, reader flag, undo and redo,
 * clipboard, model selection, bar visibility and commands without a rule. Each call gets its
 * inputs by value and nothing is kept between calls, so the cases do not depend on their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "commands/UpdateRules.h"

namespace zarvo {
namespace {

using namespace command;

// One situation: its inputs, the commands that must come out enabled and those that must come out
// disabled. Commands in neither list go unchecked, so a case names only what it is about.
struct RuleCase {
  const char* situation;
  UpdateInputs inputs;
  std::vector<CommandId> enabled;
  std::vector<CommandId> disabled;
};

// By default the model code is 2013, a reader is present and the port is 0. Other UpdateInputs
// fields keep their defaults, which is why the undo, redo and clipboard cases set theirs
// afterwards. The int is cast straight to PortType, so cases pass raw numbers such as 3 and 5.
UpdateInputs Inputs(bool ascii, bool empty, std::int32_t model = 2013, bool reader = true, int port = 0) {
  UpdateInputs in;
  in.selectedKeyInAsciiMode = ascii;
  in.selectedKeyEmpty = empty;
  in.modelCode = model;
  in.magneticReader = reader;
  in.portType = static_cast<PortType>(port);
  return in;
}

TEST(UpdateRulesTest, EnablingFollowsKeyModeContentReaderFlagAndPort) {
  // Read together: ClearKey and EnterShiftLevel never come out enabled together, since an empty
  // ascii key disables the first and content disables the second. Cut and Copy follow key content
  // and Paste the clipboard. Port 5 keeps SetScanCodeMode enabled where port 3 disables it. With
  // the reader flag false, ReaderProperties goes off for 2017 and 2018.
  const RuleCase cases[] = {
      {"ascii key, empty",
       Inputs(true, true),
       {SetScanCodeMode, InsertCapsCode, InsertDelayTime, EnterLevelSeparator, EnterShiftLevel, EnterAsciiCode,
        SwitchAsciiDisplay, ReaderProperties},
       {ClearKey, SetAsciiMode, SelectScanCode, Rs232Protocol, Undo, Redo, Cut, Copy, Paste}},
      {"ascii key with content",
       Inputs(true, false),
       {ClearKey, SetScanCodeMode, InsertCapsCode, InsertDelayTime, EnterLevelSeparator, EnterAsciiCode,
        SwitchAsciiDisplay},
       {EnterShiftLevel, SetAsciiMode, SelectScanCode}},
      {"scan-code key with content",
       Inputs(false, false),
       {ClearKey, SetAsciiMode, SelectScanCode, InsertDelayTime, EnterLevelSeparator},
       {SetScanCodeMode, InsertCapsCode, EnterShiftLevel, EnterAsciiCode, SwitchAsciiDisplay}},
      {"scan-code key, empty",
       Inputs(false, true),
       {SetAsciiMode, SelectScanCode},
       {ClearKey, EnterShiftLevel, SetScanCodeMode}},
      {"usb port", Inputs(true, true, 2013, true, 5), {SetScanCodeMode}, {}},
      {"a step to undo", [] { auto in = Inputs(true, true); in.canUndo = true; return in; }(), {Undo}, {Redo}},
      {"a step to redo", [] { auto in = Inputs(true, true); in.canRedo = true; return in; }(), {Redo}, {Undo}},
      {"text on the clipboard", [] { auto in = Inputs(false, true); in.clipboardHasText = true; return in; }(),
       {Paste}, {Cut, Copy}},
      {"scan-code key with content, clipboard empty", Inputs(false, false), {Cut, Copy}, {Paste}},
      {"unknown port", Inputs(true, true, 2013, true, 3), {InsertCapsCode}, {SetScanCodeMode}},
      {"MV110 without reader", Inputs(true, true, 2017, false), {KeyboardProperties}, {ReaderProperties}},
      {"MV130 without reader", Inputs(true, true, 2018, false), {}, {ReaderProperties}},
  };
  // The two nested traces tag a failure with both the situation and the command id. EXPECT keeps
  // the loops running past a failure.
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.situation);
    for (CommandId id : c.enabled) {
      SCOPED_TRACE(id);
      EXPECT_TRUE(EvaluateUpdateRule(id, c.inputs).enabled);
    }
    for (CommandId id : c.disabled) {
      SCOPED_TRACE(id);
      EXPECT_FALSE(EvaluateUpdateRule(id, c.inputs).enabled);
    }
  }
}

// All six select commands are enabled for every code. For 2013 through 2018 exactly one is
// checked, and ModelCodeOfSelectCommand of that one equals the code.
TEST(UpdateRulesTest, ExactlyTheCurrentModelsCommandIsChecked) {
  const CommandId selects[] = {SelectTQ480, SelectTQ210, SelectTQ230, SelectMV150, SelectMV110, SelectMV130};
  const std::int32_t codes[] = {2013, 2014, 2015, 2016, 2017, 2018, 2019, 0};
  for (std::int32_t code : codes) {
    SCOPED_TRACE(code);
    int checkedCount = 0;
    for (CommandId id : selects) {
      const CommandState state = EvaluateUpdateRule(id, Inputs(true, true, code));
      EXPECT_TRUE(state.enabled);
      if (state.checked) {
        ++checkedCount;
        EXPECT_EQ(ModelCodeOfSelectCommand(id), code);
      }
    }
    // An unknown stored code is shown with the TQ480 tables but checks nothing.
    EXPECT_EQ(checkedCount, code >= 2013 && code <= 2018 ? 1 : 0);
  }
}

// All four flag combinations: each toggle stays enabled and is checked exactly when its own bar is
// visible, whatever the other bar does.
TEST(UpdateRulesTest, BarTogglesAreCheckedByVisibility) {
  for (bool toolbar : {false, true}) {
    for (bool statusBar : {false, true}) {
      UpdateInputs in;
      in.toolbarVisible = toolbar;
      in.statusBarVisible = statusBar;
      EXPECT_EQ(EvaluateUpdateRule(ViewToolbar, in), (CommandState{true, toolbar}));
      EXPECT_EQ(EvaluateUpdateRule(ViewStatusBar, in), (CommandState{true, statusBar}));
    }
  }
}

// The inputs are set away from the defaults: scan-code key with content, code 2017, no reader,
// port 3 and hidden toolbar. A rule that read any of them would show up as a disabled or checked
// command here.
TEST(UpdateRulesTest, CommandsWithoutARuleAreEnabledAndUnchecked) {
  const CommandId unruled[] = {New, Load, Save, SaveAs, LoadDefault, ImportText, ExportText, Exit,
                               ReadFromKeyboard, WriteIntoKeyboard, KeyboardProperties, KeyboardOutput, About,
                               KeyWordList, KeyboardConnection};
  UpdateInputs in = Inputs(false, false, 2017, false, 3);
  in.toolbarVisible = false;
  for (CommandId id : unruled) {
    SCOPED_TRACE(id);
    EXPECT_EQ(EvaluateUpdateRule(id, in), (CommandState{true, false}));
  }
}

}  // namespace
}  // namespace zarvo
