// The editor's Read and Write commands and the port question, against the keyboard simulator in the same process
// and in virtual time: what the user is asked and shown, what the document and the view hold afterwards, and that
// the window keeps painting and refuses input while a transfer runs on its worker thread.
#include "transfer/DesktopTransfer.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "TempFolder.h"
#include "CZarvoDoc.h"
#include "FakeLockKeys.h"
#include "ImageAssembly.h"
#include "KeyCodec.h"
#include "KeyboardSimulator.h"
#include "MemoryProfileSettings.h"
#include "ScriptedEditorDialogs.h"
#include "SimulatedHidSystem.h"
#include "SimulatedPortDriver.h"
#include "app/CMainFrame.h"
#include "app/CZarvoApp.h"
#include "doubles/FixedPlatform.h"
#include "doubles/VirtualClock.h"
#include "protocol/LinkMessages.h"
#include "protocol/UsbIdentity.h"
#include "testing/RecordingCanvas.h"
#include "testing/ScriptedUserInterface.h"
#include "transfer/CSelectPort.h"
#include "transfer/TransferProgress.h"
#include "view/CZarvoView.h"

namespace zarvo {
namespace {

using Ms = Clock::Milliseconds;
using Kind = TransferProgressEvent::Kind;
using testing::FakeLockKeys;
using testing::RecordingCanvas;
using testing::ScriptedEditorDialogs;
using testing::ScriptedUserInterface;

// List positions in the port question: the select-port dialog test shows PS/2 as item 0 and USB as
// item 1, and Start passes one of them as the scripted answer.
constexpr int kPs2 = 0;
constexpr int kUsb = 1;

// Virtual time, with a hook the worker thread runs on every pause (a test can hold the transfer there).
class HookedClock final : public Clock {
 public:
  // Virtual time moves on before the hook runs, so the count the hook receives already includes
  // this pause; the hook runs on whichever thread paused, which the window test uses to find out
  // which thread the transfer runs on.
  void SleepMs(int milliseconds) override {
    virtualClock_.SleepMs(milliseconds);
    if (onSleep) onSleep(virtualClock_.SleepCount());
  }
  Milliseconds Now() const override { return virtualClock_.Now(); }
  // Empty unless a test sets it; it is called without any lock, so a hook that shares state with
  // the GUI thread must synchronize by itself.
  std::function<void(int sleepCount)> onSleep;

 private:
  VirtualClock virtualClock_;
};

// A keyboard image whose key area holds a few keys of text and scan codes and whose settings bytes are set, as a
// keyboard in use would have it.
KeyboardImage KeyboardInUse(std::int32_t modelCode) {
  // Starts from the model's reset image, so everything BuildImage does not write keeps the reset
  // contents.
  KeyboardImage image{};
  ResetImage(image, modelCode);
  KeyTexts texts{};
  // Index 0 is key number 1, matching Text(keyNumber), which reads keyTexts[keyNumber - 1];
  // indices 1 and 9 are keys 2 and 10, the keys the read test expects to be marked defined.
  texts[0] = "[F1][Delay5][F2]";  // key number 1: scan codes
  texts[1] = "Hello";
  texts[9] = "abc";
  BuildImage(texts, image, modelCode);
  // Set after BuildImage, so this byte stays in the returned image whatever BuildImage wrote.
  image[1970] = 0x5A;
  return image;
}

class EditorTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test gets a USB-identified keyboard with no faults; a test that needs faults or no
    // keyboard calls Attach or AttachWithFaults again before Start.
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    Attach(identity, {});
  }

  // A keyboard (or none) with these faults behind both links; must come before Start.
  void Attach(SimulatorIdentity identity, SimulatorFaults faults) {
    // The HID system and the port driver are both built over *simulator, so all three are replaced
    // together; an editor already started keeps using the previous link objects, which is why the
    // loop tests call TearDown before attaching again.
    simulator = std::make_unique<KeyboardSimulator>(clock, identity, faults);
    // Each new simulator begins holding the TQ480 in-use image, the contents Read is expected to
    // bring into the document.
    simulator->Memory() = KeyboardInUse(kModelTQ480);
    hid = std::make_unique<SimulatedHidSystem>(*simulator);
    driver = std::make_unique<SimulatedPortDriver>(*simulator);
  }
  void AttachWithFaults(SimulatorFaults faults) {
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    Attach(identity, faults);
  }

  // Starts the editor, answering the port question with `choice` (nullopt: Cancel).
  void Start(std::optional<int> choice, bool show = false) {
    // The answer has to be scripted before InitInstance, because the port question is asked while
    // the editor starts.
    dialogs.AnswerPort(choice);
    // The exit callback only records the code, so an editor that ends on Cancel or a missing
    // driver leaves the test process running and the test can check for code 0.
    linkPlatform = std::make_unique<KeyboardLinkPlatform>(
        KeyboardLinkPlatform{LinkServices{clock, *hid, *driver, platform}, [this](int code) { exitCodes.push_back(code); }});
    app = std::make_unique<CZarvoApp>(EditorPlatform{profile, ui, dialogs, lockKeys, linkPlatform.get()},
                                      std::string("/nonexistent-start-folder"));
    // The window stays hidden unless a test passes show; only the painting test needs a real,
    // exposed window.
    app->InitInstance({}, show);
  }

  void TearDown() override {
    // Clearing the modified flag first means no unsaved work is left when the app is destroyed;
    // the guard lets the loop tests call TearDown before their first Start, when there is no app
    // yet.
    if (app) app->Document().SetModifiedFlag(false);
    app.reset();
  }

  CZarvoDoc& Doc() { return app->Document(); }
  KeyboardView& View() { return app->MainFrame().View(); }
  CZarvoView& Widget() { return app->MainFrame().ViewWidget(); }
  KeyboardTransferFlow& Transfers() { return *app->Session().Transfer(); }
  QProgressBar* ProgressBar() { return app->MainFrame().Transfer()->ProgressBar(); }
  // Key numbers start at 1: Text(121) is keyTexts[120]. Key number 0 would convert -1 to
  // std::size_t and index far out of range.
  std::string& Text(int keyNumber) { return Doc().keyTexts[static_cast<std::size_t>(keyNumber - 1)]; }

  // Runs a command the way the menu does, and the virtual time it took.
  Ms Run(CommandId id) {
    const Ms before = clock.Now();
    app->MainFrame().RunCommand(id);
    return clock.Now() - before;
  }

  void SelectPosition(int listPosition) {
    // listPosition indexes the model's key layout, not a key number; the key number selected there
    // is reported by the view's state and by KeyNumberAt.
    const KeyLayout& key = Doc().ModelTables().keys[static_cast<std::size_t>(listPosition)];
    // Clicks the centre of the key's rectangle, e.g. x 100 and w 40 give 120, so the click lands
    // inside the key whatever its size.
    View().OnLButtonDown(key.x + key.w / 2, key.y + key.h / 2);
  }

  // Members are destroyed in reverse order, so app, declared near the end, is destroyed before the
  // link platform, driver, HID system and simulator it refers to, and the clock declared first
  // outlives them all.
  HookedClock clock;
  FixedPlatform platform;
  std::unique_ptr<KeyboardSimulator> simulator;
  std::unique_ptr<SimulatedHidSystem> hid;
  std::unique_ptr<SimulatedPortDriver> driver;
  std::unique_ptr<KeyboardLinkPlatform> linkPlatform;
  MemoryProfileSettings profile;
  ScriptedUserInterface ui;
  ScriptedEditorDialogs dialogs;
  FakeLockKeys lockKeys;
  std::unique_ptr<CZarvoApp> app;
  std::vector<int> exitCodes;
};

TEST_F(EditorTransferTest, PortQuestionAtStartOpensTheChosenLinkOrEndsTheEditor) {
  struct Case {
    const char* what;
    std::optional<int> choice;
    bool driverInstalled;
    bool keyboardAttached;
    std::vector<std::string> messages;
    MessageIcon icon;
    bool ended;
    std::string portName;  // shown as "Port Name: ..."
    PortType portType;
  };
  // Cancel and PS/2 without a driver end the editor with code 0, while USB without a keyboard only
  // warns and keeps it running with the USB port chosen; portName "" with type Ps2 is what a
  // never-chosen port looks like.
  const Case cases[] = {
      {"cancel", std::nullopt, true, true, {}, MessageIcon::None, true, "", PortType::Ps2},
      {"PS/2", kPs2, true, true, {}, MessageIcon::None, false, "PS2", PortType::Ps2},
      {"PS/2 without driver", kPs2, false, true, {"Can't open the KB driver"}, MessageIcon::Stop, true, "PS2",
       PortType::Ps2},
      {"USB", kUsb, true, true, {}, MessageIcon::None, false, "USB", PortType::Usb},
      {"USB without keyboard", kUsb, true, false, {"There is no TQ series keyboard connected!"},
       MessageIcon::Exclamation, false, "USB", PortType::Usb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's editor before its link objects are replaced by AttachWithFaults
    // below.
    TearDown();
    ui.ClearRecord();
    exitCodes.clear();
    // Reset so every case has to show the port question exactly once.
    dialogs.portQuestionsShown = 0;
    SimulatorFaults faults;
    faults.noKeyboard = !c.keyboardAttached;
    AttachWithFaults(faults);
    // Set after AttachWithFaults, since that call creates a new driver.
    driver->installed = c.driverInstalled;
    Start(c.choice);

    EXPECT_EQ(dialogs.portQuestionsShown, 1);
    // PS/2 is preselected in the question whatever the user then chooses.
    EXPECT_EQ(dialogs.portPreselected, kPs2);
    EXPECT_EQ(ui.Messages(), c.messages);
    if (!c.messages.empty()) {
      EXPECT_EQ(ui.Shown().front().icon, c.icon);
      EXPECT_EQ(ui.Shown().front().caption, "Zarvo");
    }
    EXPECT_EQ(exitCodes, c.ended ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(Transfers().PortChosen(), !c.ended);
    EXPECT_EQ(View().State().portName, c.portName);
    EXPECT_EQ(View().State().portType, c.portType);
  }
}

TEST_F(EditorTransferTest, PortIsAskedOnceAndTheUpdateRulesSeeIt) {
  Start(kUsb);
  ASSERT_TRUE(Transfers().PortChosen());
  // A new template is a new initial update of the view, but the port stays.
  Doc().OnFileNew();
  EXPECT_EQ(dialogs.portQuestionsShown, 1);
  EXPECT_EQ(View().State().portName, "USB");
  // Read and Write are always enabled.
  for (CommandId id : {command::ReadFromKeyboard, command::WriteIntoKeyboard}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(app->MainFrame().Router().Query(id).enabled);
  }
}

TEST_F(EditorTransferTest, UsbKeyboardMissingAtStartRepeatsTheMessageWithoutTouchingAnyDevice) {
  SimulatorFaults faults;
  faults.noKeyboard = true;
  AttachWithFaults(faults);
  Start(kUsb);
  // Counted after Start, so only opens made by the two commands below would change the count.
  const int opensAtStart = hid->Opens();
  const KeyboardImage before = Doc().image;
  ui.ClearRecord();
  // Zero virtual time shows neither command reached a pause on the link.
  EXPECT_EQ(Run(command::ReadFromKeyboard), Ms(0));
  EXPECT_EQ(Run(command::WriteIntoKeyboard), Ms(0));
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"There is no TQ series keyboard connected!",
                                                     "There is no TQ series keyboard connected!"}));
  EXPECT_EQ(hid->Opens(), opensAtStart);
  EXPECT_EQ(Doc().image, before);
  // The progress display never left the hidden phase, so no transfer was started.
  EXPECT_EQ(Transfers().Progress().phase, TransferProgressState::Phase::Hidden);
}

struct LinkCase {
  const char* name;
  int choice;
  // Compared with EXPECT_EQ, so these are the exact virtual times a whole read or write of 64
  // packages takes on each link.
  Ms readFloor;
  Ms writeFloor;
};
const LinkCase kLinks[] = {
    {"PS/2", kPs2, Ms(6400), Ms(6400)},
    {"USB", kUsb, Ms(12800), Ms(16000)},
};

TEST_F(EditorTransferTest, ReadFillsTheTemplateMarksItsKeysAndSelectsTheFirstKey) {
  for (const LinkCase& link : kLinks) {
    SCOPED_TRACE(link.name);
    TearDown();
    Start(link.choice);
    // The user was elsewhere in an edited template.
    Text(5) = "edited";
    Doc().definedMarks.fill(0);
    SelectPosition(20);
    View().State().caret = 3;
    View().State().escPrefix = true;
    std::vector<TransferProgressEvent> steps;
    Transfers().SetProgressObserver([&](const TransferProgressEvent& step) { steps.push_back(step); });

    EXPECT_EQ(Run(command::ReadFromKeyboard), link.readFloor);

    // The whole document image, settings byte included, is what the keyboard held.
    EXPECT_EQ(Doc().image, simulator->Memory());
    EXPECT_EQ(Text(1), "[F1][Delay5][F2]");
    EXPECT_EQ(Text(2), "Hello");
    // The keyboard image has no text for key 5, so the local edit is replaced by an empty text.
    EXPECT_EQ(Text(5), "");
    for (int key : {1, 2, 10}) {
      SCOPED_TRACE(key);
      EXPECT_EQ(Doc().blankMarks[static_cast<std::size_t>(key - 1)], 0);
      EXPECT_EQ(Doc().definedMarks[static_cast<std::size_t>(key - 1)], 1);
    }
    // An empty key is blank and keeps the defined mark it had.
    EXPECT_EQ(Doc().blankMarks[4], 1);
    EXPECT_EQ(Doc().definedMarks[4], 0);
    const ViewState& state = View().State();
    EXPECT_EQ(state.selectedPosition, 0);
    EXPECT_EQ(state.selectedKeyNumber, Doc().KeyNumberAt(0));
    EXPECT_EQ(state.caret, 0);
    EXPECT_FALSE(state.escPrefix);
    EXPECT_TRUE(ui.Messages().empty());
    // 66 events are one Open, 64 Steps numbered 1 to 64, and one Close.
    ASSERT_EQ(steps.size(), 66u);
    EXPECT_EQ(steps.front(), (TransferProgressEvent{Kind::Open, "Reading data from keyboard", 0}));
    EXPECT_EQ(steps[1], (TransferProgressEvent{Kind::Step, {}, 1}));
    EXPECT_EQ(steps[64], (TransferProgressEvent{Kind::Step, {}, 64}));
    EXPECT_EQ(steps.back().kind, Kind::Close);
    // The bar exists only while the transfer runs; after Close the frame reports none.
    EXPECT_EQ(ProgressBar(), nullptr);
    EXPECT_EQ(Transfers().Progress().phase, TransferProgressState::Phase::Hidden);
  }
}

// Read replaces the template as New and Open do: with unsaved edits the document's save question comes first, and
// what was read is unsaved work itself.
TEST_F(EditorTransferTest, ReadOverUnsavedEditsAsksTheSaveQuestionFirst) {
  struct Case {
    const char* what;
    bool modified;
    std::optional<QuestionAnswer> answer;  // none: no question expected
    bool saveAsChosen;                     // Yes: the Save As dialog gets a name
    bool reads;
  };
  // The read runs only when the user does not cancel: Yes with a name given, No, or no question at
  // all; Yes with Save As cancelled counts as cancelling.
  const Case cases[] = {
      {"Yes saves, then reads", true, QuestionAnswer::Yes, true, true},
      {"Yes with the Save As dialog cancelled reads nothing", true, QuestionAnswer::Yes, false, false},
      {"No reads without saving", true, QuestionAnswer::No, false, true},
      {"Cancel reads nothing", true, QuestionAnswer::Cancel, false, false},
      {"an unmodified template is read at once", false, std::nullopt, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    ui.ClearRecord();
    testing::TempFolder folder;
    const std::string saved = folder / "before-read.bin";
    Start(kPs2);
    Text(5) = "edited";
    Doc().SetModifiedFlag(c.modified);
    if (c.answer) ui.Answer(*c.answer);
    // The file dialog is scripted only for Yes; nullopt makes the Save As dialog return without a
    // name.
    if (c.answer == QuestionAnswer::Yes) ui.ChooseFile(c.saveAsChosen ? std::optional<std::string>(saved) : std::nullopt);

    const int attemptsBefore = simulator->ReadAttempts(0);
    const Ms took = Run(command::ReadFromKeyboard);

    EXPECT_EQ(ui.Questions().size(), c.answer ? 1u : 0u);
    // Fails if a scripted answer or file choice was never used, e.g. a question that the code did
    // not ask.
    EXPECT_TRUE(ui.ScriptUsedUp());
    EXPECT_EQ(simulator->ReadAttempts(0) - attemptsBefore, c.reads ? 1 : 0)
        << "the keyboard is asked only once the user agreed";
    EXPECT_EQ(Text(5), c.reads ? "" : "edited");
    EXPECT_EQ(Doc().image == simulator->Memory(), c.reads);
    // Read or not, the template now differs from every file: Exit must ask.
    EXPECT_TRUE(Doc().IsModified());
    if (!c.reads) {
      EXPECT_EQ(took, Ms(0));
    }
    if (c.saveAsChosen) {
      const std::string bytes = testing::ReadBytes(saved);
      ASSERT_EQ(bytes.size(), kImageSize);
      KeyboardImage image{};
      std::copy(bytes.begin(), bytes.end(), image.begin());
      KeyTexts texts{};
      // Key 5 is texts[4]; the saved file must still hold the edit, which shows the save happened
      // before the read replaced the text.
      DecodeImage(image, texts, kModelTQ480);
      EXPECT_EQ(texts[4], "edited") << "the edits were saved before the read replaced them";
    }
  }
}

TEST_F(EditorTransferTest, ReadSetsTheFirstKeysModeFromItsText) {
  struct Case {
    const char* what;
    std::string firstKeyText;
    std::uint8_t mode;
  };
  const Case cases[] = {
      {"characters", "Hello", ViewState::kAsciiMode},
      {"scan codes", "[F1][F2]", ViewState::kScanCodeMode},
      {"empty", "", ViewState::kAsciiMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    Start(kPs2);
    // The key shown first in the layout, whatever its key number is.
    const int first = Doc().KeyNumberAt(0);
    KeyTexts texts{};
    texts[static_cast<std::size_t>(first - 1)] = c.firstKeyText;
    // Only the first key gets a text, and it is written into the keyboard's memory, so the read
    // brings in exactly this text for it.
    BuildImage(texts, simulator->Memory(), kModelTQ480);
    // Each key starts in the opposite mode, so the check below passes only if the read set the
    // mode rather than leaving it.
    View().State().keyModes.fill(c.mode == ViewState::kAsciiMode ? ViewState::kScanCodeMode : ViewState::kAsciiMode);
    Run(command::ReadFromKeyboard);
    EXPECT_EQ(View().State().keyModes[static_cast<std::size_t>(first - 1)], c.mode);
  }
}

TEST_F(EditorTransferTest, ReadThatFailsAPackageLeavesTheBlankTemplateOfTheModel) {
  for (const LinkCase& link : kLinks) {
    // The first, a middle and the last of the 64 packages, numbered 0 to 63.
    for (int failed : {0, 3, 63}) {
      SCOPED_TRACE(std::string(link.name) + " package " + std::to_string(failed));
      TearDown();
      ui.ClearRecord();
      SimulatorFaults faults;
      faults.failPackage = failed;
      AttachWithFaults(faults);
      // Written before Start, so the editor starts on the MV130; after a failed read the template
      // is the blank one of this model, not of the keyboard's TQ480 image.
      profile.WriteModelCode(kModelMV130);
      Start(link.choice);
      Text(3) = "typed";
      Doc().definedMarks.fill(0);
      // Key 8's mark is not touched by the failed read, while key 3's text and marks are reset
      // with the template.
      Doc().definedMarks[7] = 1;

      Run(command::ReadFromKeyboard);

      EXPECT_EQ(ui.Messages(), std::vector<std::string>{DataReadErrorMessage(failed)});
      KeyboardImage blank{};
      ResetImage(blank, kModelMV130);
      EXPECT_EQ(Doc().image, blank);
      EXPECT_EQ(Doc().ModelCode(), kModelMV130);
      EXPECT_EQ(Text(3), "");
      EXPECT_EQ(Doc().blankMarks[2], 1);
      EXPECT_EQ(Doc().definedMarks[2], 0);
      EXPECT_EQ(Doc().definedMarks[7], 1);
      EXPECT_EQ(View().State().selectedPosition, 0);
      // Packages after the failed one were never asked for.
      if (failed < 63) {
        // Package 63 is the last, so there is no later package to check for it.
        EXPECT_EQ(simulator->ReadAttempts(failed + 1), 0);
      }
    }
  }
}

TEST_F(EditorTransferTest, WriteSendsTheAssembledTemplateAndSelectsTheFirstKey) {
  for (const LinkCase& link : kLinks) {
    SCOPED_TRACE(link.name);
    TearDown();
    Start(link.choice);
    Text(1) = "[F5]";
    Text(2) = "written";
    // Only key 1's mode is set; the test checks that the write keeps it while moving the selection
    // back to position 0.
    const std::array<std::uint8_t, 2> keyModes = {ViewState::kScanCodeMode, ViewState::kAsciiMode};
    View().State().keyModes[0] = keyModes[0];
    SelectPosition(12);
    std::vector<TransferProgressEvent> steps;
    Transfers().SetProgressObserver([&](const TransferProgressEvent& step) { steps.push_back(step); });

    EXPECT_EQ(Run(command::WriteIntoKeyboard), link.writeFloor);

    KeyTexts expectedTexts{};
    expectedTexts[0] = "[F5]";
    expectedTexts[1] = "written";
    KeyboardImage expected{};
    // The expected image starts from a reset TQ480 image, so what the keyboard held before, its
    // settings byte included, must be overwritten.
    ResetImage(expected, kModelTQ480);
    BuildImage(expectedTexts, expected, kModelTQ480);
    EXPECT_EQ(simulator->Memory(), expected);
    EXPECT_EQ(Doc().image, expected);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(View().State().selectedPosition, 0);
    EXPECT_EQ(View().State().keyModes[0], keyModes[0]);
    ASSERT_EQ(steps.size(), 66u);
    EXPECT_EQ(steps.front(), (TransferProgressEvent{Kind::Open, "Writing data into keyboard", 0}));
  }
}

TEST_F(EditorTransferTest, WriteRefusesAnInvalidSelectedKeyBeforeSendingAnything) {
  for (const LinkCase& link : kLinks) {
    SCOPED_TRACE(link.name);
    TearDown();
    ui.ClearRecord();
    Start(link.choice);
    const KeyboardImage keyboardBefore = simulator->Memory();
    SelectPosition(3);
    // The text of the key selected at list position 3 gets a bracketed word that the check
    // refuses, so the write must stop before any request reaches the driver.
    Text(View().State().selectedKeyNumber) = "[NoSuchWord]";
    const KeyboardImage documentBefore = Doc().image;
    const int requestsBefore = driver->Requests();

    Run(command::WriteIntoKeyboard);

    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Wrong function word or scan code word!!"});
    EXPECT_EQ(simulator->Memory(), keyboardBefore);
    EXPECT_EQ(simulator->WriteAttempts(0), 0);
    EXPECT_EQ(driver->Requests(), requestsBefore);
    EXPECT_EQ(Doc().image, documentBefore);
    // The refused write leaves the selection where it was, unlike a write that runs.
    EXPECT_EQ(View().State().selectedPosition, 3);
  }
}

TEST_F(EditorTransferTest, WriteOfKeyTextsThatDoNotFitAsksFirstAndNoSendsNothing) {
  const std::string question =
      "The key texts do not fit into the keyboard: 1 byte too many. Key \"K24\" (key number 121) will lose content, "
      "and every key stored after it will be empty.\n\nWrite into the keyboard anyway?";
  for (const LinkCase& link : kLinks) {
    SCOPED_TRACE(link.name);
    TearDown();
    ui.ClearRecord();
    Start(link.choice);
    const KeyboardImage keyboardBefore = simulator->Memory();
    const KeyboardImage documentBefore = Doc().image;
    const int requestsBefore = driver->Requests();
    const int attemptsBefore = simulator->WriteAttempts(0);  // the keyboard outlives the editor of the last link
    Text(121) = std::string(1793, 'x');  // key number 121 is stored first; the area holds 1792 bytes of contents

    ui.Answer(QuestionAnswer::No);
    // Answering No ends the command without any pause on the link, so no time passes.
    EXPECT_EQ(Run(command::WriteIntoKeyboard), Ms(0));
    EXPECT_EQ(ui.Questions(), std::vector<std::string>{question});
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(simulator->Memory(), keyboardBefore);
    EXPECT_EQ(simulator->WriteAttempts(0), attemptsBefore);
    EXPECT_EQ(driver->Requests(), requestsBefore);
    EXPECT_EQ(Doc().image, documentBefore);
    EXPECT_EQ(Text(121).size(), 1793u);

    ui.Answer(QuestionAnswer::Yes);
    // With Yes the full write runs, taking the same virtual time as a write that fits.
    EXPECT_EQ(Run(command::WriteIntoKeyboard), link.writeFloor);
    EXPECT_EQ(ui.Questions().size(), 2u);
    EXPECT_EQ(simulator->WriteAttempts(0), attemptsBefore + 1);
    const KeyboardImage& written = simulator->Memory();
    // Key 121 is stored first, so the first 1792 bytes of the area hold its first 1792 characters
    // and the 1793rd is lost.
    EXPECT_TRUE(std::all_of(written.begin(), written.begin() + 1792, [](std::uint8_t b) { return b == 'x'; }));
    // Bytes 1792 up to 1968 are zero: every key stored after key 121 was written empty.
    EXPECT_TRUE(std::all_of(written.begin() + 1792, written.begin() + 1968, [](std::uint8_t b) { return b == 0; }));
    // Both scripted answers were consumed, one for each question.
    EXPECT_EQ(ui.Unanswered(), 0);
  }
}

TEST_F(EditorTransferTest, WriteThatFailsAPackageReportsItAndLeavesTheKeyboardHalfWritten) {
  for (const LinkCase& link : kLinks) {
    SCOPED_TRACE(link.name);
    TearDown();
    ui.ClearRecord();
    SimulatorFaults faults;
    faults.failPackage = 5;
    AttachWithFaults(faults);
    Start(link.choice);
    const KeyboardImage keyboardBefore = simulator->Memory();
    // Every key holds something, so every package of the new image differs from what the keyboard has.
    Doc().keyTexts.fill("zz");

    Run(command::WriteIntoKeyboard);

    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Data Written Error, Count=5"});
    // Packages 0 and 4 were sent before the failure and hold the new image; package 5, where it
    // failed, and package 9 after it still hold the keyboard's earlier contents.
    for (int n : {0, 4, 5, 9}) {
      SCOPED_TRACE(n);
      // Package n starts n * kPackageSize bytes into the image, e.g. package 4 starts at 4 *
      // kPackageSize.
      const auto at = static_cast<std::ptrdiff_t>(n * kPackageSize);
      const bool written = n < 5;
      const KeyboardImage& expected = written ? Doc().image : keyboardBefore;
      EXPECT_TRUE(std::equal(expected.begin() + at, expected.begin() + at + kPackageSize,
                             simulator->Memory().begin() + at));
    }
    // Proves the first five packages of the new image differ from the old ones, so the equality
    // checked for n < 5 above shows real writing.
    EXPECT_FALSE(std::equal(keyboardBefore.begin(), keyboardBefore.begin() + 5 * kPackageSize, Doc().image.begin()));
    EXPECT_EQ(Transfers().Progress().phase, TransferProgressState::Phase::Hidden);
  }
}

TEST_F(EditorTransferTest, Ps2StatusAnswersStopBeforeTheProgressDisplayOpens) {
  struct Case {
    const char* what;
    bool noKeyboard;
    bool driverFails;
    CommandId command;
    std::string_view message;
  };
  const Case cases[] = {
      {"read, no keyboard", true, false, command::ReadFromKeyboard, kReadNoKeyboardMessage},
      {"read, driver fails", false, true, command::ReadFromKeyboard, kReadDriverUnreachableMessage},
      {"write, no keyboard", true, false, command::WriteIntoKeyboard, kWriteNoKeyboardMessage},
      {"write, driver fails", false, true, command::WriteIntoKeyboard, kWriteDriverUnreachableMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    ui.ClearRecord();
    SimulatorFaults faults;
    faults.noKeyboard = c.noKeyboard;
    faults.driverFails = c.driverFails;
    AttachWithFaults(faults);
    Start(kPs2);
    Text(4) = "kept";
    SelectPosition(7);
    std::vector<TransferProgressEvent> steps;
    Transfers().SetProgressObserver([&](const TransferProgressEvent& step) { steps.push_back(step); });

    Run(c.command);

    EXPECT_EQ(ui.Messages(), std::vector<std::string>{std::string(c.message)});
    // The status answer stops the command before the Open event, so the observer receives nothing.
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(Text(4), "kept");
    EXPECT_EQ(View().State().selectedPosition, 7);
  }
}

TEST_F(EditorTransferTest, ProgressBarIsTheViewsChildAndStepsOncePerPackage) {
  Start(kPs2);
  std::vector<int> barValues;
  bool barPlaced = false;
  Transfers().SetProgressObserver([&](const TransferProgressEvent& step) {
    // Finds the bar by object name under the view widget and accepts it only if it is the same bar
    // the frame reports.
    QProgressBar* bar = Widget().findChild<QProgressBar*>(QStringLiteral("102"));
    if (bar == nullptr || bar != ProgressBar()) return;
    if (step.kind == Kind::Open) {
      // Checked once, at Open: the bar's place in the view, a range of 1 to 64, one step per
      // package, and the view widget as its parent.
      barPlaced = bar->geometry() == QRect(200, 380, 255, 15) && bar->minimum() == 1 && bar->maximum() == 64 &&
                  bar->parentWidget() == &Widget();
    }
    barValues.push_back(bar->value());
  });
  Run(command::ReadFromKeyboard);
  EXPECT_TRUE(barPlaced);
  ASSERT_EQ(barValues.size(), 65u);  // open and 64 steps; the bar is gone at close
  EXPECT_EQ(barValues[0], 0);
  EXPECT_EQ(barValues[1], 1);
  EXPECT_EQ(barValues[64], 64);
  EXPECT_EQ(Widget().findChild<QProgressBar*>(), nullptr);
}

TEST(TransferProgressPaintTest, TitleNoticePercentageAndTheClosingWipe) {
  struct Case {
    const char* what;
    TransferProgressState state;
    std::vector<testing::DrawnText> texts;
  };
  // Every text is drawn black on grey in the progress face.
  const Rgb black{0, 0, 0};
  const Rgb grey{220, 220, 220};
  using Phase = TransferProgressState::Phase;
  // 1 of 64 packages is 1.5625 percent and is shown as 1%, 32 as 50% and 64 as 100%; Closed paints
  // blanks over the percentage, title and notice, with the notice blanks at y 400 rather than 398,
  // and a title width of 40 or 42 that follows the last field of the state, not its title.
  const Case cases[] = {
      {"hidden", {Phase::Hidden, "Reading data from keyboard", 10, false}, {}},
      {"just opened",
       {Phase::Open, "Reading data from keyboard", 0, false},
       {{250, 360, "Reading data from keyboard", black, grey, TextFace::Progress},
        {200, 398, "Please don't use mouse and/or keyboard!", black, grey, TextFace::Progress}}},
      {"after the first package",
       {Phase::Open, "Writing data into keyboard", 1, true},
       {{250, 360, "Writing data into keyboard", black, grey, TextFace::Progress},
        {200, 398, "Please don't use mouse and/or keyboard!", black, grey, TextFace::Progress},
        {460, 380, "1%", black, grey, TextFace::Progress}}},
      {"half way", {Phase::Open, "T", 32, false}, {{250, 360, "T", black, grey, TextFace::Progress},
                                                   {200, 398, "Please don't use mouse and/or keyboard!", black, grey, TextFace::Progress},
                                                   {460, 380, "50%", black, grey, TextFace::Progress}}},
      {"all packages", {Phase::Open, "T", 64, false}, {{250, 360, "T", black, grey, TextFace::Progress},
                                                       {200, 398, "Please don't use mouse and/or keyboard!", black, grey, TextFace::Progress},
                                                       {460, 380, "100%", black, grey, TextFace::Progress}}},
      {"read closed",
       {Phase::Closed, "Reading data from keyboard", 64, false},
       {{460, 380, std::string(13, ' '), black, grey, TextFace::Progress},
        {250, 360, std::string(40, ' '), black, grey, TextFace::Progress},
        {200, 400, std::string(66, ' '), black, grey, TextFace::Progress}}},
      {"write closed",
       {Phase::Closed, "Writing data into keyboard", 64, true},
       {{460, 380, std::string(13, ' '), black, grey, TextFace::Progress},
        {250, 360, std::string(42, ' '), black, grey, TextFace::Progress},
        {200, 400, std::string(66, ' '), black, grey, TextFace::Progress}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCanvas canvas;
    PaintTransferProgress(canvas, c.state);
    EXPECT_EQ(canvas.Texts(), c.texts);
  }
}

// The worker thread is held at one pause until this thread has painted the view; a transfer that blocked the
// window would never let it go on.
TEST_F(EditorTransferTest, WindowPaintsAndRefusesInputWhileATransferRuns) {
  Start(kPs2, /*show=*/true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->MainFrame()));
  SelectPosition(5);

  std::mutex mutex;
  std::condition_variable painted;
  // Shared by the GUI thread, which counts paints, and the worker, which waits on this count, so
  // it is only touched under the mutex.
  int paintsDuringTransfer = 0;
  // Atomic because it is set where the observer runs and read in the paint filter on the GUI
  // thread.
  std::atomic<bool> transferRunning{false};
  std::atomic<bool> heldOnWorker{false};
  struct PaintCounter : QObject {
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint && onPaint) onPaint();
      // Returning false lets every paint still reach the widget; the filter only counts.
      return false;
    }
  } counter;
  counter.onPaint = [&] {
    // Paints before Open or after the read returns are not counted.
    if (!transferRunning) return;
    std::lock_guard lock(mutex);
    ++paintsDuringTransfer;
    painted.notify_all();
  };
  Widget().installEventFilter(&counter);
  const std::thread::id guiThread = std::this_thread::get_id();
  // Starts true and turns false if any pause runs on the GUI thread.
  bool pausedOffTheGuiThread = true;
  clock.onSleep = [&](int sleepCount) {
    if (std::this_thread::get_id() == guiThread) pausedOffTheGuiThread = false;
    // Only the 10th pause is held; the others return at once.
    if (sleepCount != 10) return;
    std::unique_lock lock(mutex);
    // wait_for with a predicate returns the predicate's value, so heldOnWorker is false if no
    // paint arrived within 10 real seconds; the transfer then goes on and the test fails instead
    // of hanging.
    heldOnWorker = painted.wait_for(lock, std::chrono::seconds(10), [&] { return paintsDuringTransfer >= 1; });
  };
  Transfers().SetProgressObserver([&](const TransferProgressEvent& step) {
    if (step.kind == Kind::Open) transferRunning = true;
    // Input is sent once, after package 3, while the transfer is still running.
    if (step != TransferProgressEvent{Kind::Step, {}, 3}) return;
    // The user clicks a key, types and tries to close the window: all of it is ignored.
    const KeyLayout& key = Doc().ModelTables().keys[30];
    QTest::mouseClick(&Widget(), Qt::LeftButton, {}, QPoint(key.x + key.w / 2, key.y + key.h / 2));
    QTest::keyClick(&Widget(), Qt::Key_Right, Qt::ShiftModifier);
    app->MainFrame().close();
    // Asks for a repaint, the paint the held worker waits for at its 10th pause.
    Widget().update();
  });

  Run(command::ReadFromKeyboard);
  // Later paints are not counted, such as the ones the click below causes.
  transferRunning = false;

  EXPECT_TRUE(heldOnWorker) << "the view was not painted while the transfer waited";
  EXPECT_TRUE(pausedOffTheGuiThread);
  EXPECT_EQ(View().State().selectedPosition, 0);  // the read selects the first key; the click was not seen
  // The close request during the transfer had no effect.
  EXPECT_TRUE(app->MainFrame().isVisible());
  EXPECT_TRUE(ui.Messages().empty());
  // Once the transfer is over, input reaches the view again.
  const KeyLayout& key = Doc().ModelTables().keys[30];
  QTest::mouseClick(&Widget(), Qt::LeftButton, {}, QPoint(key.x + key.w / 2, key.y + key.h / 2));
  // Position 30 is selected now, which shows the same click during the transfer was refused rather
  // than lost.
  EXPECT_EQ(View().State().selectedPosition, 30);
  Widget().removeEventFilter(&counter);
}

TEST(SelectPortDialogTest, OffersBothLinksAndTheArrowKeysMoveBetweenThem) {
  CSelectPort dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Communication Port"));
  // The list is found by object name; without it the remaining checks cannot run.
  QComboBox* list = dialog.findChild<QComboBox*>(QStringLiteral("1074"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0), QStringLiteral("PS/2"));
  EXPECT_EQ(list->itemText(1), QStringLiteral("USB"));
  // No choice is made until the dialog is set or the user moves in the list.
  EXPECT_EQ(dialog.Choice(), -1);
  EXPECT_TRUE(dialog.OkButton()->isDefault());
  EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Cancel"));
  dialog.SetChoice(0);
  // Down moves from PS/2 to USB; a second Down stays at USB, the last item, and Up goes back to
  // PS/2.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(dialog.Choice(), 1);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(dialog.Choice(), 1);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(dialog.Choice(), 0);
}

}  // namespace
}  // namespace zarvo
