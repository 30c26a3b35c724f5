// The installer's run over a fake Windows: every outcome with its message and exit code, the order of the checks
// and what each check accepts.
#include "CsetupDlg.h"

#include <gtest/gtest.h>

#include "CsetupApp.h"
#include "FakeSetupSystem.h"

namespace zarvo {
namespace {

using namespace std::string_literals;
using testing::FakeDevice;
using testing::FakeSetupSystem;

const std::string kMakerPattern = "C:\\Program Files (x86)\\Orvane\\*.*";
const std::string kDriverPattern = "C:\\Program Files (x86)\\Orvane\\Programmable Keyboard\\Win7_drivers\\*.*";
// The path the setup information search yields is fully upper-cased.
const std::string kInfPath = "C:\\PROGRAM FILES (X86)\\ORVANE\\PROGRAMMABLE KEYBOARD\\WIN7_DRIVERS\\KBPORT.INF";

// The messages are compared byte for byte, line breaks included.
const std::string kWrongVersion = "Wrong Windows Version!\nThis utility can be run only\nunder Windows Xp/Vista/7.";
const std::string kNoProduct = "Installation failed !\nNo product information !";
const std::string kNoSetupFold = "Installation failed !\nNo setup fold information !";
const std::string kNoSetupInformation = "Installation failed !\nNo setup information !";
const std::string kNoPs2Keyboard = "No PS/2 keyboard found !";
const std::string kRunX64 = "Installation failed !\nPLease to run X64 version setup program !";
const std::string kRunAsAdministrator = "Installation failed !\nPLease to run the setup program as administrator !";

// Windows 7 with the product installed, its driver package in place, a USB keyboard and the PS/2 keyboard (listed
// by ACPI under its own id first), started from the system directory.
FakeSetupSystem InstalledSystem() {
  FakeSetupSystem system;
  // The maker folder lists its dot entries, another product and a file before the product folder,
  // so the search must skip them.
  system.SetListing(kMakerPattern, {{".", true},
                                    {"..", true},
                                    {"Other Product", true},
                                    {"readme.txt", false},
                                    {"Programmable Keyboard", true}});
  system.SetListing(kDriverPattern, {{".", true}, {"..", true}, {"kbport.sys", false}, {"kbport.inf", false}});
  system.devices = {FakeDevice{"HID\\VID_046D&PID_C31C&MI_00\0HID_DEVICE_SYSTEM_KEYBOARD\0HID_DEVICE\0\0"s},
                    FakeDevice{"ACPI\\PNP0303\0*PNP0303\0\0"s}};
  return system;
}

TEST(CsetupDlgTest, VersionCodeFromTheVersionRecord) {
  struct Case {
    std::optional<SetupVersionRecord> record;
    int code;
  };
  // Only platform 2 counts: 5.1 up to 5.9 give 6, 6.0 gives 8, 6.1 gives 10, and anything else, no
  // record included, gives 0.
  const Case cases[] = {
      {std::nullopt, 0},       {SetupVersionRecord{1, 4, 10}, 0}, {SetupVersionRecord{2, 4, 0}, 0},
      {SetupVersionRecord{2, 5, 0}, 0}, {SetupVersionRecord{2, 5, 1}, 6},  {SetupVersionRecord{2, 5, 2}, 6},
      {SetupVersionRecord{2, 5, 9}, 6}, {SetupVersionRecord{2, 6, 0}, 8},  {SetupVersionRecord{2, 6, 1}, 10},
      {SetupVersionRecord{2, 6, 2}, 0}, {SetupVersionRecord{2, 6, 3}, 0},  {SetupVersionRecord{2, 7, 0}, 0},
      {SetupVersionRecord{2, 10, 0}, 0}, {SetupVersionRecord{0, 6, 1}, 0}, {SetupVersionRecord{1, 6, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record ? std::to_string(c.record->platformId) + " " + std::to_string(c.record->majorVersion) + "." +
                                std::to_string(c.record->minorVersion)
                          : "no record");
    FakeSetupSystem system;
    system.version = c.record;
    EXPECT_EQ(CsetupDlg(system).GetOSVersionCode(), c.code);
  }
}

TEST(CsetupDlgTest, EachOutcomeWithItsMessageAndExitCode) {
  struct Case {
    const char* what;
    void (*change)(FakeSetupSystem&);
    std::vector<std::string> messages;
    int exitCode;
  };
  // Each case starts from the installed system and breaks one thing; the run must show exactly
  // these messages and exit once with the code.
  const Case cases[] = {
      {"installed", [](FakeSetupSystem&) {}, {}, 0},
      {"Windows XP x64", [](FakeSetupSystem& s) { s.version = SetupVersionRecord{2, 5, 2}; }, {}, 0},
      {"Windows Vista", [](FakeSetupSystem& s) { s.version = SetupVersionRecord{2, 6, 0}; }, {}, 0},
      {"Windows 8", [](FakeSetupSystem& s) { s.version = SetupVersionRecord{2, 6, 2}; }, {kWrongVersion}, 1},
      {"Windows 2000", [](FakeSetupSystem& s) { s.version = SetupVersionRecord{2, 5, 0}; }, {kWrongVersion}, 1},
      {"no version record", [](FakeSetupSystem& s) { s.version.reset(); }, {kWrongVersion}, 1},
      {"no maker folder", [](FakeSetupSystem& s) { s.listings.erase(testing::UpperCased(kMakerPattern)); },
       {kNoProduct}, 1},
      {"maker folder without the product",
       [](FakeSetupSystem& s) { s.SetListing(kMakerPattern, {{".", true}, {"..", true}, {"Other Product", true}}); },
       {kNoProduct}, 1},
      {"a file named like the product folder",
       [](FakeSetupSystem& s) { s.SetListing(kMakerPattern, {{"Programmable Keyboard", false}}); }, {kNoProduct}, 1},
      {"started from its own folder",
       [](FakeSetupSystem& s) { s.currentDirectory = "C:\\Program Files (x86)\\Orvane\\Programmable Keyboard"; },
       {kNoSetupFold}, 1},
      {"no driver folder", [](FakeSetupSystem& s) { s.listings.erase(testing::UpperCased(kDriverPattern)); },
       {kNoSetupInformation}, 1},
      {"driver folder without a setup information file",
       [](FakeSetupSystem& s) { s.SetListing(kDriverPattern, {{".", true}, {"..", true}, {"kbport.sys", false}}); },
       {kNoSetupInformation}, 1},
      {"USB keyboard only",
       [](FakeSetupSystem& s) { s.devices.pop_back(); }, {kNoPs2Keyboard}, 1},
      {"device list not available", [](FakeSetupSystem& s) { s.deviceListFails = true; }, {kNoPs2Keyboard}, 1},
      {"32-bit emulation", [](FakeSetupSystem& s) { s.updateResult = {false, 0xE0000235}; }, {kRunX64}, 1},
      {"not an administrator", [](FakeSetupSystem& s) { s.updateResult = {false, 5}; }, {kRunAsAdministrator}, 1},
      {"file not found", [](FakeSetupSystem& s) { s.updateResult = {false, 2}; },
       {"Installation failed !\nerror code: 2"}, 1},
      {"no such device instance", [](FakeSetupSystem& s) { s.updateResult = {false, 0xE000020B}; },
       {"Installation failed !\nerror code: -536870389"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSetupSystem system = InstalledSystem();
    c.change(system);
    CsetupApp(system).InitInstance();
    EXPECT_EQ(system.messages, c.messages);
    EXPECT_EQ(system.exits, std::vector<int>{c.exitCode});
  }
}

TEST(CsetupDlgTest, TheUpdateGetsTheKeyboardsIdAndTheDriverPackageForced) {
  FakeSetupSystem system = InstalledSystem();
  CsetupApp(system).InitInstance();
  ASSERT_EQ(system.updates.size(), 1u);
  EXPECT_EQ(system.updates[0].hardwareId, "*PNP0303");
  EXPECT_EQ(system.updates[0].infPath, kInfPath);
  EXPECT_EQ(system.updates[0].installFlags, 1u);
  // Every device list the run opens is released.
  EXPECT_EQ(system.deviceListsReleased, system.deviceListsOpened);
}

// A system that fails every check shows only the first failure and goes no further; mending the checks one at a time
// in their order brings up the next one each time.
TEST(CsetupDlgTest, OnlyTheFirstFailedCheckIsShown) {
  FakeSetupSystem system = InstalledSystem();
  // Version 10.0 gives code 0, so the version check fails first.
  system.version = SetupVersionRecord{2, 10, 0};
  system.listings.clear();
  system.currentDirectory = "C:\\Users\\someone\\Downloads";
  system.devices.clear();
  const FakeSetupSystem broken = system;
  struct Step {
    void (*mend)(FakeSetupSystem&);
    std::string message;
    std::vector<std::string> listed;
    bool devicesAsked;
  };
  // The setup folder check lists nothing; the maker pattern is listed as given, the driver pattern
  // upper-cased, and devices are asked for only once the setup information file is found.
  const Step steps[] = {
      {[](FakeSetupSystem&) {}, kWrongVersion, {}, false},
      {[](FakeSetupSystem& s) { s.version = SetupVersionRecord{2, 6, 1}; }, kNoProduct, {kMakerPattern}, false},
      {[](FakeSetupSystem& s) { s.SetListing(kMakerPattern, {{"Programmable Keyboard", true}}); }, kNoSetupFold,
       {kMakerPattern}, false},
      {[](FakeSetupSystem& s) { s.currentDirectory = "C:\\Windows\\System32"; }, kNoSetupInformation,
       {kMakerPattern, testing::UpperCased(kDriverPattern)}, false},
      {[](FakeSetupSystem& s) { s.SetListing(kDriverPattern, {{"kbport.inf", false}}); }, kNoPs2Keyboard,
       {kMakerPattern, testing::UpperCased(kDriverPattern)}, true},
  };
  FakeSetupSystem mended = broken;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.message);
    step.mend(mended);
    FakeSetupSystem run = mended;
    CsetupApp(run).InitInstance();
    // After each mend exactly one message shows and no driver update is tried.
    EXPECT_EQ(run.messages, std::vector<std::string>{step.message});
    EXPECT_EQ(run.exits, std::vector<int>{1});
    EXPECT_EQ(run.listed, step.listed);
    EXPECT_EQ(run.deviceListsOpened > 0, step.devicesAsked);
    EXPECT_TRUE(run.updates.empty());
  }
}

TEST(CsetupDlgTest, ProductFolderInAnyLetterCaseOnTheSystemDrive) {
  struct Case {
    std::vector<FolderEntry> makerFolder;
    int result;
  };
  // The product name matches in any letter case but must be the whole name and a folder; a file of
  // that name is skipped.
  const Case cases[] = {
      {{{".", true}, {"..", true}, {"Programmable Keyboard", true}}, 0},
      {{{"programmable keyboard", true}}, 0},
      {{{"PROGRAMMABLE KEYBOARD", true}}, 0},
      {{{"Other", true}, {"Programmable Keyboard", false}, {"pROGRAMMABLE kEYBOARD", true}}, 0},
      {{{"Programmable Keyboards", true}}, 1},
      {{{"Programmable_Keyboard", true}}, 1},
      {{{"Programmable Keyboard", false}}, 1},
      {{}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.makerFolder.empty() ? "empty" : c.makerFolder.back().name);
    FakeSetupSystem system;
    // The drive of the maker folder comes from the system directory, here D:.
    system.systemDirectory = "D:\\WINDOWS\\system32";
    system.SetListing("D:\\Program Files (x86)\\Orvane\\*.*", c.makerFolder);
    CsetupDlg dialog(system);
    dialog.SetProductFolderName(kProductFolderName);
    EXPECT_EQ(dialog.FindProductFolder(), c.result);
    EXPECT_EQ(system.listed, std::vector<std::string>{"D:\\Program Files (x86)\\Orvane\\*.*"});
  }
}

TEST(CsetupDlgTest, WorkingDirectoryMustBeTheSystemDirectoryOfTheSystemDrive) {
  struct Case {
    const char* systemDirectory;
    const char* currentDirectory;
    int result;
  };
  // The current directory must equal the system directory ignoring case: another drive, a trailing
  // backslash or a different folder all give 1.
  const Case cases[] = {
      {"C:\\Windows\\system32", "C:\\Windows\\System32", 0},
      {"C:\\Windows\\system32", "c:\\windows\\system32", 0},
      {"C:\\Windows\\system32", "C:\\WINDOWS\\SYSTEM32", 0},
      {"D:\\Windows\\system32", "D:\\Windows\\System32", 0},
      {"D:\\Windows\\system32", "C:\\Windows\\System32", 1},
      {"C:\\Windows\\system32", "C:\\Windows\\System32\\", 1},
      {"C:\\Windows\\system32", "C:\\Windows\\SysWOW64", 1},
      {"C:\\Windows\\system32", "C:\\Windows", 1},
      {"C:\\Windows\\system32", "C:\\Program Files (x86)\\Orvane\\Programmable Keyboard", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.systemDirectory) + " / " + c.currentDirectory);
    FakeSetupSystem system;
    system.systemDirectory = c.systemDirectory;
    system.currentDirectory = c.currentDirectory;
    EXPECT_EQ(CsetupDlg(system).CheckSetupFolder(), c.result);
  }
}

TEST(CsetupDlgTest, SetupInformationFileIsTheFirstInfFileListed) {
  const std::string folder = "C:\\PROGRAM FILES (X86)\\ORVANE\\PROGRAMMABLE KEYBOARD\\WIN7_DRIVERS\\";
  struct Case {
    const char* what;
    std::vector<FolderEntry> driverFolder;
    std::string path;  // empty: none found
  };
  // The first entry in listing order whose name ends in ".INF" in any case and is not a folder is
  // taken; the path joins the upper-cased folder and name.
  const Case cases[] = {
      {"after the driver file", {{".", true}, {"..", true}, {"kbport.sys", false}, {"kbport.inf", false}},
       folder + "KBPORT.INF"},
      {"a document ending in F listed first", {{"MANUAL.PDF", false}, {"kbport.inf", false}}, folder + "KBPORT.INF"},
      {"a text file listed first", {{"readme.txt", false}, {"Kbport.Inf", false}}, folder + "KBPORT.INF"},
      {"listing order, not name order", {{"b.inf", false}, {"a.inf", false}}, folder + "B.INF"},
      {"a folder named like a package", {{"old.inf", true}, {"new.inf", false}}, folder + "NEW.INF"},
      {"extension only in the middle", {{"kbport.inf.bak", false}, {"kbportinf", false}}, ""},
      {"a document ending in F only", {{"MANUAL.PDF", false}, {"setup.rtf", false}}, ""},
      {"empty folder", {{".", true}, {"..", true}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSetupSystem system;
    system.SetListing(kDriverPattern, c.driverFolder);
    CsetupDlg dialog(system);
    dialog.SetProductFolderName(kProductFolderName);
    EXPECT_EQ(dialog.FindSetupInf(), c.path.empty() ? 1 : 0);
    EXPECT_EQ(dialog.SetupInfPath(), c.path);
    EXPECT_EQ(system.listed, std::vector<std::string>{folder + "*.*"});
  }
}

TEST(CsetupDlgTest, ASearchThatFindsNothingClearsTheEarlierPath) {
  FakeSetupSystem system = InstalledSystem();
  CsetupDlg dialog(system);
  dialog.SetProductFolderName(kProductFolderName);
  ASSERT_EQ(dialog.FindSetupInf(), 0);
  ASSERT_EQ(dialog.SetupInfPath(), kInfPath);
  system.listings.clear();
  // A search that finds nothing empties the path, so InstallDriver returns 1 without opening a
  // device list or updating anything.
  EXPECT_EQ(dialog.FindSetupInf(), 1);
  EXPECT_EQ(dialog.SetupInfPath(), "");
  EXPECT_EQ(dialog.InstallDriver(), 1);
  EXPECT_EQ(system.deviceListsOpened, 0);
  EXPECT_TRUE(system.updates.empty());
}

}  // namespace
}  // namespace zarvo
