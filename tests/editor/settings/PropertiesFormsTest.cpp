// The two settings dialogs without their windows: what each control shows of the settings, and what OK takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "settings/KeyboardPropertiesForm.h"
#include "settings/ReaderPropertiesForm.h"

namespace zarvo {
namespace {

TEST(PropertiesFormsTest, KeyboardControlsShowTheSettingsAndOkTakesThemBack) {
  KeyboardSettings values;
  values.beepOnKey = true;
  values.usePort = true;
  values.parityIndex = kParityOdd;
  values.interCharacterDelay = 20;
  values.portGroupShown = true;
  KeyboardPropertiesForm form(values);
  EXPECT_TRUE(form.Checked(kbproperties::kBeepOnKey));
  EXPECT_TRUE(form.Checked(kbproperties::kUsePort));
  EXPECT_FALSE(form.Checked(kbproperties::kSendBreakCode));
  EXPECT_EQ(form.Selection(kbproperties::kParityList), kParityOdd);
  EXPECT_EQ(form.Delay().Position(), 20);
  EXPECT_TRUE(form.PortControlsShown());

  form.SetChecked(kbproperties::kBeepOnKey, false);
  form.SetChecked(kbproperties::kOposJpos, true);
  form.Select(kbproperties::kBaudList, 3);
  const KeyboardSettings taken = form.Accept("20");
  KeyboardSettings expected = values;
  expected.beepOnKey = false;
  expected.oposJpos = true;
  expected.baudIndex = 3;
  EXPECT_EQ(taken, expected);
}

// The keyboard's own RS232 port is set up only for a model of group A reached over PS/2: its controls come and go
// with the model and the port, its labels show with them (labels are never disabled), and everything else stays.
TEST(PropertiesFormsTest, KeyboardPortControlsShowForAGroupAModelOverPs2Only) {
  struct Case {
    const char* what;
    std::int32_t model;
    PortType port;
    bool portShown;
  };
  const Case cases[] = {
      {"TQ480 on PS/2", kModelTQ480, PortType::Ps2, false},
      {"MV150 on USB", kModelMV150, PortType::Usb, false},
      {"MV110 on PS/2", kModelMV110, PortType::Ps2, true},
      {"MV130 on USB", kModelMV130, PortType::Usb, false},
  };
  const std::set<int> portControls{kbproperties::kPortGroup, kbproperties::kUsePort, kbproperties::kBaudList,
                                   kbproperties::kParityList, kbproperties::kBitsList};
  const std::set<int> portLabels{kbproperties::kBaudLabel, kbproperties::kParityLabel, kbproperties::kBitsLabel};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyboardImage image{};
    ResetImage(image, c.model);
    const KeyboardPropertiesForm form(ReadKeyboardSettings(image, c.model, c.port));
    for (const ControlLayout& layout : KeyboardPropertiesLayout()) {
      SCOPED_TRACE(layout.id);
      const ControlState state = form.StateOf(layout.id);
      const bool ofPort = portControls.contains(layout.id);
      const bool portLabel = portLabels.contains(layout.id);
      EXPECT_EQ(state.shown, ofPort || portLabel ? c.portShown : true);
      EXPECT_EQ(state.enabled, ofPort ? c.portShown : true);
    }
  }
}

TEST(PropertiesFormsTest, KeyboardListsHaveTheirTextsAndNoOtherControlHasAny) {
  const KeyboardPropertiesForm form{KeyboardSettings{}};
  const std::vector<std::string_view> baud{"2400", "4800", "9600", "19200"};
  for (const ControlLayout& layout : KeyboardPropertiesLayout()) {
    SCOPED_TRACE(layout.id);
    const std::span<const std::string_view> items = form.StateOf(layout.id).items;
    EXPECT_EQ(items.empty(), layout.kind != ControlKind::DropDown);
  }
  const std::span<const std::string_view> baudItems = form.StateOf(kbproperties::kBaudList).items;
  EXPECT_EQ(std::vector<std::string_view>(baudItems.begin(), baudItems.end()), baud);
  EXPECT_EQ(form.StateOf(kbproperties::kParityList).items.size(), kParityTexts.size());
  EXPECT_EQ(form.StateOf(kbproperties::kBitsList).items.size(), kBitsTexts.size());
}

TEST(PropertiesFormsTest, ReaderControlsAllShowAndAreEnabled) {
  const ReaderPropertiesForm form{ReaderSettings{}};
  for (const ControlLayout& layout : ReaderPropertiesLayout()) {
    SCOPED_TRACE(layout.id);
    const ControlState state = form.StateOf(layout.id);
    EXPECT_TRUE(state.shown);
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(state.items.empty());
  }
}

TEST(PropertiesFormsTest, KeyboardDelayIsTheTypedNumberWithinRangeElseTheArrowsPosition) {
  KeyboardSettings values;
  values.interCharacterDelay = 30;
  struct Case {
    const char* typed;
    int delay;
  };
  const Case cases[] = {{"250", 250}, {"1", 1}, {" 77 ", 77}, {"251", 30}, {"0", 30}, {"", 30}, {"7ms", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(KeyboardPropertiesForm(values).Accept(c.typed).interCharacterDelay, c.delay);
  }
  // A delay stored outside 1..250 shows clamped.
  values.interCharacterDelay = 0;
  EXPECT_EQ(KeyboardPropertiesForm(values).Delay().Position(), 1);
  EXPECT_EQ(KeyboardPropertiesForm(values).Accept("x").interCharacterDelay, 1);
}

TEST(PropertiesFormsTest, ReaderRadioButtonsExcludeEachOtherAndTextsRoundTrip) {
  ReaderSettings values;
  values.tracks[1].lrcOutput = true;
  values.tracks[2].prefix = "%B";
  values.cardSuffix = "[CR]";
  ReaderPropertiesForm form(values);
  EXPECT_TRUE(form.Checked(mrproperties::kSkipTrackRadio));
  EXPECT_FALSE(form.Checked(mrproperties::kNoDataRadio));
  EXPECT_TRUE(form.Checked(mrproperties::kTrackIds[1].lrc));
  EXPECT_EQ(form.Text(1055), "%B");
  EXPECT_EQ(form.Text(1060), "[CR]");
  EXPECT_EQ(form.Limit(1094), 1u);
  EXPECT_EQ(form.Limit(1030), 0u);

  form.SetChecked(mrproperties::kNoDataRadio, true);
  EXPECT_FALSE(form.Checked(mrproperties::kSkipTrackRadio));
  form.SetChecked(mrproperties::kTrackIds[0].data, true);
  form.SetText(1027, "AB");
  const ReaderSettings taken = form.Accept();
  ReaderSettings expected = values;
  expected.errorMode = kErrorModeNoData;
  expected.tracks[0].data = true;
  expected.tracks[0].prefix = "AB";
  EXPECT_EQ(taken, expected);
}

TEST(PropertiesFormsTest, ReaderFieldCheckNamesTheFieldWhoseTextDoesNotFit) {
  ReaderPropertiesForm form(ReaderSettings{});
  form.SetText(1094, "ab");
  EXPECT_EQ(form.CheckField(1094), std::optional<std::string>("Track1 field terminator error!"));
  form.SetText(1094, "a");
  EXPECT_EQ(form.CheckField(1094), std::nullopt);
  form.SetText(1065, "[CR][LF]");  // two bytes in a four-byte field
  EXPECT_EQ(form.CheckField(1065), std::nullopt);
  form.SetText(1065, "ABCDE");
  EXPECT_EQ(form.CheckField(1065), std::optional<std::string>("Card data prefix string error!"));
  EXPECT_EQ(form.CheckField(1030), std::nullopt);
}

TEST(PropertiesFormsTest, ReaderEditBoxesRefuseGrowingPastTheirLimit) {
  struct Case {
    const char* input;
    const char* last;
    bool accepted;
  };
  const Case cases[] = {
      {"ABCD", "ABC", true},       // up to the limit of 4
      {"ABCDE", "ABCD", false},    // one past it
      {"[CR]X", "[CR]", false},    // a longer text the dialog put there does not grow
      {"[CR", "[CR]", true},       // but may shrink
      {"[CR]", "[CR]", true},      // and stays as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ReaderEditAccepts(c.input, 4, c.last), c.accepted);
  }
}

// Both front ends make their dialogs from these tables: a control placed outside its dialog, an id given twice or a
// setting without its control shows as a dialog the user cannot fully use.
TEST(PropertiesFormsTest, LayoutsKeepEveryControlInsideItsDialogWithIdsOfItsOwn) {
  struct Case {
    const char* dialog;
    std::span<const ControlLayout> layout;
    int width, height;
  };
  const Case cases[] = {
      {kbproperties::kCaption, KeyboardPropertiesLayout(), KeyboardPropertiesForm::ClientSize().width,
       KeyboardPropertiesForm::ClientSize().height},
      {mrproperties::kCaption, ReaderPropertiesLayout(), ReaderPropertiesForm::ClientSize().width,
       ReaderPropertiesForm::ClientSize().height},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    std::set<int> ids;
    for (const ControlLayout& control : c.layout) {
      SCOPED_TRACE(control.text);
      EXPECT_GE(control.x, 0);
      EXPECT_GE(control.y, 0);
      EXPECT_LE(control.x + control.width, c.width);
      // A drop-down list's height includes its dropped list, which may reach past the dialog.
      if (control.kind != ControlKind::DropDown) {
        EXPECT_LE(control.y + control.height, c.height);
      }
      if (control.id != 0) {
        EXPECT_TRUE(ids.insert(control.id).second) << control.id;
      }
    }
    EXPECT_TRUE(ids.contains(1) && ids.contains(2)) << "OK and Cancel";
  }
  // Every value of the settings has its control.
  for (const int id : KeyboardFlagIds()) {
    SCOPED_TRACE(id);
    const auto& layout = KeyboardPropertiesLayout();
    EXPECT_TRUE(std::any_of(layout.begin(), layout.end(), [id](const ControlLayout& c) { return c.id == id; }));
  }
}

}  // namespace
}  // namespace zarvo
