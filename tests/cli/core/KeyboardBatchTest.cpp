// A bench roll-out in process: one worker per simulated keyboard, each in a virtual time of its own, so whole
// backups, writes and read-backs of several keyboards take no real time and can be repeated until a race shows.
#include "KeyboardBatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KeyboardSimulator.h"
#include "MarkedImages.h"
#include "SimulatedHidSystem.h"
#include "TempFolder.h"
#include "doubles/FixedPlatform.h"
#include "doubles/PerThreadVirtualClock.h"
#include "doubles/ScriptedPortDriver.h"
#include "protocol/UsbIdentity.h"
#include "rollout/DevicePathClaims.h"
#include "rollout/LockedHidSystem.h"
#include "rollout/UsbKeyboardList.h"

namespace zarvo::cli {
namespace {

using Folder = zarvo::testing::TempFolder;
using zarvo::testing::ReadBytes;
using zarvo::testing::WriteBytes;

using zarvo::cli::testing::Bytes;
using zarvo::cli::testing::Marked;

// Several simulated keyboards behind one HID system, listed in the order (and as often) the test says, as hidraw
// lists a keyboard once per usage pair.
class Bench final : public HidSystem {
 public:
  KeyboardSimulator& Add(const std::string& path, const std::string& serial, char mark, SimulatorFaults faults = {}) {
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    auto keyboard = std::make_unique<KeyboardSimulator>(clock, identity, faults);
    keyboard->SetSerialNumber(std::u16string(serial.begin(), serial.end()));
    keyboard->Memory() = Marked(mark);
    KeyboardSimulator& added = *keyboard;
    systems_[path] = std::make_unique<SimulatedHidSystem>(added);
    keyboards_.push_back(std::move(keyboard));
    listed.push_back(path);
    return added;
  }

  InterfaceLookup InterfaceAt(HidInterfaceClass, int index) override {
    if (index < 0 || static_cast<std::size_t>(index) >= listed.size()) {
      return {InterfaceLookupStatus::EnumerationFailed, {}, kErrorNoMoreItems};
    }
    InterfaceLookup lookup{InterfaceLookupStatus::Found, listed[static_cast<std::size_t>(index)], 0};
    // As hidraw's list does: the ids come from sysfs, whether or not the node can be opened.
    lookup.listedVendorId = kUsbVendorId;
    lookup.listedProductId = kUsbProductId;
    return lookup;
  }
  std::unique_ptr<HidDevice> Open(const std::string& path) override {
    if (refused.count(path) != 0) return nullptr;
    const auto found = systems_.find(path);
    if (found == systems_.end()) return nullptr;
    return found->second->Open(SimulatedHidSystem::kDevicePath);
  }
  int OpenError(const std::string& path) override { return refused.count(path) != 0 ? EACCES : 0; }

  PerThreadVirtualClock clock;
  std::vector<std::string> listed;
  // Keyboards whose node this user may not open.
  std::set<std::string> refused;

 private:
  std::vector<std::unique_ptr<KeyboardSimulator>> keyboards_;
  std::map<std::string, std::unique_ptr<SimulatedHidSystem>> systems_;
};

struct BatchRun {
  int exitCode = -1;
  std::string table;
};

struct RollOutOptions {
  bool verify = false;
  std::string backupFolder;  // empty: no backup
};

// What `zarvo-cli write TEMPLATE --all` does with the bench, its table captured.
BatchRun RollOut(Bench& bench, const KeyboardImage& image, const RollOutOptions& asked) {
  LockedHidSystem shared(bench);
  ScriptedPortDriver driver;
  FixedPlatform platform;
  const std::vector<BatchKeyboard> keyboards = UsbBatchKeyboards(ListUsbKeyboards(shared), 0);
  BatchOptions options;
  options.verify = asked.verify;
  if (!asked.backupFolder.empty()) {
    std::string error;
    options.backups = BackupFolder::Open(asked.backupFolder, error);
    EXPECT_NE(options.backups, nullptr) << error;
  }
  ::testing::internal::CaptureStdout();
  BatchRun run;
  run.exitCode = RunKeyboardBatch(keyboards, image, options, LinkServices{bench.clock, shared, driver, platform});
  run.table = ::testing::internal::GetCapturedStdout();
  return run;
}

const KeyboardImage kTemplate = Marked('T');

TEST(KeyboardBatchTest, AKeyboardListedTwiceGetsOneWorkerAndAGoodBackup) {
  Folder folder;
  Bench bench;
  KeyboardSimulator& first = bench.Add("kb#1", "K-1", '1');
  KeyboardSimulator& second = bench.Add("kb#2", "K-2", '2');
  bench.listed = {"kb#1", "kb#2", "kb#1", "kb#2", "kb#1"};
  const BatchRun run = RollOut(bench, kTemplate, {true, folder / "backups"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.table, "KEYBOARD  RESULT    MESSAGE\n"
                       "kb#1      verified  backup in " + folder / "backups/K-1.tpl\n" +
                       "kb#2      verified  backup in " + folder / "backups/K-2.tpl\n");
  EXPECT_EQ(ReadBytes(folder / "backups/K-1.tpl"), Bytes(Marked('1')));
  EXPECT_EQ(ReadBytes(folder / "backups/K-2.tpl"), Bytes(Marked('2')));
  // One backup read, one write and one read-back each: 64 attempts per package and transfer, no more.
  EXPECT_EQ(first.ReadAttempts(2), 2);
  EXPECT_EQ(first.WriteAttempts(2), 1);
  EXPECT_EQ(second.ReadAttempts(63), 2);
  EXPECT_EQ(first.Memory(), kTemplate);
}

// Serial numbers that make one file name lost two of three old images: every keyboard must end with its own.
TEST(KeyboardBatchTest, SerialNumbersThatMakeOneNameKeepEveryOldImageAcrossManyRuns) {
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    Folder folder;
    Bench bench;
    bench.Add("kb#1", "K/1", '1');
    bench.Add("kb#2", "K_1", '2');
    bench.Add("kb#3", ".K_1", '3');
    const BatchRun result = RollOut(bench, kTemplate, {false, folder.Path()});
    EXPECT_EQ(result.exitCode, 0) << result.table;
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"kb_1.tpl", "kb_2.tpl", "kb_3.tpl"}));
    EXPECT_EQ(ReadBytes(folder / "kb_1.tpl"), Bytes(Marked('1')));
    EXPECT_EQ(ReadBytes(folder / "kb_2.tpl"), Bytes(Marked('2')));
    EXPECT_EQ(ReadBytes(folder / "kb_3.tpl"), Bytes(Marked('3')));
    if (run == 0) {
      const std::string why = " (named after its path: serial number gives the name of another keyboard's backup)";
      EXPECT_EQ(result.table, "KEYBOARD  RESULT    MESSAGE\n"
                              "kb#1      written   backup in " + folder / "kb_1.tpl" + why + "\n" +
                              "kb#2      written   backup in " + folder / "kb_2.tpl" + why + "\n" +
                              "kb#3      written   backup in " + folder / "kb_3.tpl" + why + "\n");
    }
  }
}

TEST(KeyboardBatchTest, AKeyboardThatAnswersZerosIsLeftUntouchedWithoutABackup) {
  Folder folder;
  Bench bench;
  SimulatorFaults zeros;
  zeros.zeroReads = true;
  KeyboardSimulator& zero = bench.Add("kb#1", "Z", 'Z', zeros);
  KeyboardSimulator& good = bench.Add("kb#2", "G", 'G');
  const BatchRun run = RollOut(bench, kTemplate, {true, folder.Path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.table, "KEYBOARD  RESULT    MESSAGE\n"
                       "kb#1      failed    not written, no backup: what the keyboard sent fails the template checks "
                       "(The template data file is corrupted !); nothing saved\n"
                       "kb#2      verified  backup in " + folder / "G.tpl\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"G.tpl"});
  EXPECT_EQ(zero.Memory(), Marked('Z'));
  EXPECT_EQ(zero.WriteAttempts(0), 0);
  EXPECT_EQ(good.Memory(), kTemplate);
}

// The backup is what the keyboard needs when its write or read-back failed: that row names it too.
TEST(KeyboardBatchTest, AFailedWriteOrVerifySaysWhereTheBackupIs) {
  Folder folder;
  Bench bench;
  SimulatorFaults noAck;
  noAck.noAckPackage = 5;
  bench.Add("kb#1", "", 'A', noAck);
  KeyboardSimulator& second = bench.Add("kb#2", "B", 'B');
  second.OnWriteCompleted([&second](const KeyboardImage&) { second.Memory()[700] ^= 0x01; });
  const BatchRun run = RollOut(bench, kTemplate, {true, folder.Path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.table, "KEYBOARD  RESULT    MESSAGE\n"
                       "kb#1      failed    Data Written Error, Count=5; backup in " + folder / "kb_1.tpl" +
                           " (named after its path: no serial number)\n" +
                       "kb#2      failed    written, not verified: Verify Error, Count=21; backup in " +
                           folder / "B.tpl\n");
  EXPECT_EQ(ReadBytes(folder / "kb_1.tpl"), Bytes(Marked('A')));
  EXPECT_EQ(ReadBytes(folder / "B.tpl"), Bytes(Marked('B')));
}


// Files found in the backup folder are taken only when they are ours, no link, and the backup a marker names passes
// the template checks. A marker that named a decoy made the run skip the backup read and report the decoy as the
// keyboard's backup, exit 0, with the keyboard's image nowhere on disk.
struct PlantedMarker {
  const char* what;
  std::function<void(const std::string& folder)> plant;
  std::string notTaken;  // the end of the note on the row, after the folder's path
};

void ExpectFreshBackupDespite(const PlantedMarker& c) {
  SCOPED_TRACE(c.what);
  Folder folder;
  c.plant(folder.Path());
  std::string notTaken = c.notTaken;
  for (std::size_t at = notTaken.find("%F"); at != std::string::npos; at = notTaken.find("%F")) {
    notTaken.replace(at, 2, folder.Path());
  }
  Bench bench;
  KeyboardSimulator& keyboard = bench.Add("kb#1", "K-1", '1');
  const BatchRun run = RollOut(bench, kTemplate, {false, folder.Path()});
  EXPECT_EQ(run.exitCode, 0) << run.table;
  EXPECT_EQ(run.table, "KEYBOARD  RESULT    MESSAGE\n"
                       "kb#1      written   backup in " + folder / "K-1.tpl; " + notTaken + "\n");
  EXPECT_EQ(ReadBytes(folder / "K-1.tpl"), Bytes(Marked('1')));
  EXPECT_EQ(keyboard.Memory(), kTemplate);
  EXPECT_FALSE(std::filesystem::exists(folder / "K-1.tpl.writing"));
}

TEST(KeyboardBatchTest, AMarkerOrBackupThatIsALinkOrFailsTheChecksIsPassedOverAndAFreshBackupRead) {
  const PlantedMarker cases[] = {
      {"the marker is a link",
       [](const std::string& f) {
         WriteBytes(f + "/elsewhere", "decoy.tpl\n");
         WriteBytes(f + "/decoy.tpl", Bytes(Marked('D')));
         ASSERT_EQ(::symlink((f + "/elsewhere").c_str(), (f + "/K-1.tpl.writing").c_str()), 0);
       },
       "write marker %F/K-1.tpl.writing not taken: it is a symbolic link"},
      {"the marker names a link",
       [](const std::string& f) {
         WriteBytes(f + "/K-1.tpl.writing", "decoy.tpl\n");
         WriteBytes(f + "/real.tpl", Bytes(Marked('D')));
         ASSERT_EQ(::symlink((f + "/real.tpl").c_str(), (f + "/decoy.tpl").c_str()), 0);
       },
       "backup named by %F/K-1.tpl.writing not taken: %F/decoy.tpl: it is a symbolic link"},
      {"the marker names a file that is no template",
       [](const std::string& f) {
         WriteBytes(f + "/K-1.tpl.writing", "decoy.tpl\n");
         WriteBytes(f + "/decoy.tpl", "attacker");
       },
       "backup named by %F/K-1.tpl.writing not taken: %F/decoy.tpl is no template file"},
      {"the marker names a template that fails the checks",
       [](const std::string& f) {
         WriteBytes(f + "/K-1.tpl.writing", "decoy.tpl\n");
         WriteBytes(f + "/decoy.tpl", std::string(2048, '\0'));
       },
       "backup named by %F/K-1.tpl.writing not taken: %F/decoy.tpl fails the template checks"},
      {"the marker was left by a keyboard with another serial number",
       [](const std::string& f) {
         WriteBytes(f + "/K-1.tpl.writing", "decoy.tpl\nserial 4b2d32\n");  // "K-2"
         WriteBytes(f + "/decoy.tpl", Bytes(Marked('D')));
       },
       "write marker %F/K-1.tpl.writing not taken: it was left by a keyboard with another serial number"},
  };
  for (const PlantedMarker& c : cases) ExpectFreshBackupDespite(c);
}

// As root beside another user: their marker, or their file under the name our own marker gives, is not ours.
TEST(KeyboardBatchTest, AMarkerOrBackupOfAnotherUserIsPassedOverAndAFreshBackupRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: files of another user (nobody) can be made only as root";
  constexpr uid_t kNobody = 65534;
  const PlantedMarker cases[] = {
      {"another user's marker",
       [](const std::string& f) {
         WriteBytes(f + "/K-1.tpl.writing", "decoy.tpl\n");
         WriteBytes(f + "/decoy.tpl", Bytes(Marked('D')));
         ASSERT_EQ(::chown((f + "/K-1.tpl.writing").c_str(), kNobody, kNobody), 0);
       },
       "write marker %F/K-1.tpl.writing not taken: it belongs to another user"},
      {"another user's sound template under the name the marker gives",
       [](const std::string& f) {
         WriteBytes(f + "/K-1.tpl.writing", "decoy.tpl\n");
         WriteBytes(f + "/decoy.tpl", Bytes(Marked('D')));
         ASSERT_EQ(::chown((f + "/decoy.tpl").c_str(), kNobody, kNobody), 0);
       },
       "backup named by %F/K-1.tpl.writing not taken: %F/decoy.tpl: it belongs to another user"},
  };
  for (const PlantedMarker& c : cases) ExpectFreshBackupDespite(c);
}

// A keyboard without a serial number whose write was cut short, back at another path: its backup was named after the
// old path, and the next run saved the mix it holds as the backup named after the new one, exit 0. It is known by
// what it holds instead: package by package, part of its old image (the marker's backup) and part of the template.
TEST(KeyboardBatchTest, AKeyboardWithoutASerialNumberBackAtAnotherPathAfterACutShortWriteKeepsItsBackup) {
  KeyboardImage next = Marked('T');
  next[1500] ^= 0x01;  // a template unlike the keyboard's old image in a later package too
  SimulatorFaults cutShort;
  cutShort.noAckPackage = 20;
  struct Case {
    const char* what;
    std::vector<char> keyboards;  // marks of the serial-less keyboards the cut-short run wrote
    std::string row;              // the row of the keyboard now at kb#9, %F the folder
    bool written;
  };
  const Case cases[] = {
      {"one keyboard cut short", {'A'},
       "kb#9      written   backup in %F/kb_1.tpl (named after its path: no serial number)", true},
      // Both old images differ only in what the template replaced: what the keyboard holds fits either backup.
      {"two keyboards cut short alike", {'A', 'B'},
       "kb#9      failed    not written, no backup: it has no serial number and holds part of a template that "
       "unfinished writes of more than one keyboard were writing (%F/kb_1.tpl.writing, %F/kb_2.tpl.writing): which "
       "backup is its own cannot be told; write it alone with --device and its backup", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    KeyboardImage held{};
    {
      Bench before;
      std::vector<KeyboardSimulator*> added;
      for (std::size_t i = 0; i < c.keyboards.size(); ++i) {
        added.push_back(&before.Add("kb#" + std::to_string(i + 1), "", c.keyboards[i], cutShort));
      }
      EXPECT_EQ(RollOut(before, next, {false, folder.Path()}).exitCode, 1);
      held = added.front()->Memory();
    }
    ASSERT_NE(held, Marked(c.keyboards.front()));
    ASSERT_NE(held, next);
    const std::vector<std::string> leftBefore = folder.Names();

    Bench after;
    KeyboardSimulator& back = after.Add("kb#9", "", 'x');
    back.Memory() = held;
    const BatchRun run = RollOut(after, next, {false, folder.Path()});
    std::string row = c.row;
    for (std::size_t at = row.find("%F"); at != std::string::npos; at = row.find("%F")) row.replace(at, 2, folder.Path());
    EXPECT_EQ(run.table, "KEYBOARD  RESULT    MESSAGE\n" + row + "\n");
    EXPECT_EQ(run.exitCode, c.written ? 0 : 1);
    EXPECT_EQ(ReadBytes(folder / "kb_1.tpl"), Bytes(Marked('A')));
    EXPECT_FALSE(std::filesystem::exists(folder / "kb_9.tpl")) << "the mix was saved as a backup";
    if (c.written) {
      EXPECT_EQ(back.Memory(), next);
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"kb_1.tpl"});
    } else {
      EXPECT_EQ(back.Memory(), held);
      EXPECT_EQ(folder.Names(), leftBefore);
    }
  }
}

TEST(KeyboardBatchTest, NoTwoWorkersEverRunOnOneDevicePath) {
  Bench bench;
  bench.Add("kb#1", "K-1", '1');
  auto held = DevicePathClaims::Process().Claim("kb#1");
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(DevicePathClaims::Process().Claim("kb#1"), std::nullopt);
  const BatchRun run = RollOut(bench, kTemplate, {false, ""});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.table, "KEYBOARD  RESULT    MESSAGE\n"
                       "kb#1      failed    not written: another transfer is running on this keyboard\n");
  held.reset();
  EXPECT_TRUE(DevicePathClaims::Process().Claim("kb#1").has_value());
}

// A keyboard of the bench that this user may not open was passed over, and the roll-out said all was well.
TEST(KeyboardBatchTest, AKeyboardThatCannotBeOpenedIsAFailedRowAndAFailedRun) {
  Bench bench;
  KeyboardSimulator& first = bench.Add("kb#1", "K-1", '1');
  KeyboardSimulator& second = bench.Add("kb#2", "K-2", '2');
  bench.refused.insert("kb#2");
  const BatchRun run = RollOut(bench, kTemplate, {true, ""});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.table, "KEYBOARD  RESULT    MESSAGE\n"
                       "kb#1      verified\n"
                       "kb#2      failed    not written: cannot open kb#2: " + std::string(std::strerror(EACCES)) + "\n");
  EXPECT_EQ(first.Memory(), kTemplate);
  EXPECT_EQ(second.Memory(), Marked('2'));
}

}  // namespace
}  // namespace zarvo::cli
