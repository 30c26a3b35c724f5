// The backup rules of a roll-out: names decided for the whole run, checked backups, and files that never replace
// or follow anything.
#include "RolloutBackups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "KeyboardImage.h"
#include "MarkedImages.h"
#include "TempFolder.h"

namespace zarvo::cli {
namespace {

using Folder = zarvo::testing::TempFolder;
using zarvo::testing::ReadBytes;
using zarvo::testing::WriteBytes;

using zarvo::cli::testing::Bytes;
using zarvo::cli::testing::Marked;

// Each case lists one run's keyboards in order and the file names expected back in that same
// order. The third vector says which of those keyboards lost its serial number as a name and fell
// back to its device path.
TEST(RolloutBackupsTest, NamesAreDecidedForTheWholeRunAndUniqueByTheFinalName) {
  struct Case {
    const char* what;
    std::vector<BackupSource> keyboards;
    std::vector<std::string> names;
    std::vector<bool> namedAfterPath;
  };
  // Two cases show the naming rules. In "one serial number twice", K1 is shared by hidraw3 and
  // hidraw4, so both fall back to their paths while K2 keeps its serial. In "a path's name meets a
  // serial number's", the serial dev_hidraw3 keeps the plain name and the path-named keyboard
  // becomes dev_hidraw3-2, so suffixes start at 2.
  const Case cases[] = {
      {"serial numbers of their own", {{"K-0001", "/dev/hidraw3"}, {"K-0002", "/dev/hidraw4"}},
       {"K-0001.tpl", "K-0002.tpl"}, {false, false}},
      {"no serial number: the path", {{"", "/dev/hidraw3"}, {"K-0002", "/dev/hidraw4"}},
       {"dev_hidraw3.tpl", "K-0002.tpl"}, {true, false}},
      {"one serial number twice", {{"K1", "/dev/hidraw3"}, {"K1", "/dev/hidraw4"}, {"K2", "/dev/hidraw5"}},
       {"dev_hidraw3.tpl", "dev_hidraw4.tpl", "K2.tpl"}, {true, true, false}},
      // Three different serial numbers that all make K_1.tpl: the run that lost two old images.
      {"serial numbers that make one file name", {{"K/1", "/dev/hidraw3"}, {"K_1", "/dev/hidraw4"},
       {".K_1", "/dev/hidraw5"}}, {"dev_hidraw3.tpl", "dev_hidraw4.tpl", "dev_hidraw5.tpl"}, {true, true, true}},
      {"names that differ only in case (a FAT stick holds them as one)", {{"k1", "/dev/hidraw3"}, {"K1", "/dev/hidraw4"}},
       {"dev_hidraw3.tpl", "dev_hidraw4.tpl"}, {true, true}},
      {"a serial number of punctuation only", {{"///", "/dev/hidraw3"}, {"--", "/dev/hidraw4"}},
       {"dev_hidraw3.tpl", "dev_hidraw4.tpl"}, {true, true}},
      {"a path's name meets a serial number's", {{"dev_hidraw3", "/dev/hidraw9"}, {"", "/dev/hidraw3"}},
       {"dev_hidraw3.tpl", "dev_hidraw3-2.tpl"}, {false, true}},
      {"paths that meet after the unsafe characters went", {{"", "/a/b"}, {"", "/a_b"}, {"", "a/b"}},
       {"a_b.tpl", "a_b-2.tpl", "a_b-3.tpl"}, {true, true, true}},
      {"nothing usable at all", {{"", "///"}}, {"keyboard.tpl"}, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // PlanBackupNames gets the whole list in one call. That is how a clash between any two
    // keyboards, including the case-only clash a FAT stick would merge, can be seen before any
    // file is written.
    const std::vector<BackupName> names = PlanBackupNames(c.keyboards);
    ASSERT_EQ(names.size(), c.names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i].fileName, c.names[i]);
      // An empty namedAfterPathBecause means the serial number was used. Otherwise it holds the
      // reason, which is streamed into the failure message.
      EXPECT_EQ(!names[i].namedAfterPathBecause.empty(), c.namedAfterPath[i]) << names[i].namedAfterPathBecause;
    }
  }
  // Pins the exact reason text for a keyboard that reports no serial number.
  EXPECT_EQ(PlanBackupNames({{"", "/dev/hidraw3"}})[0].namedAfterPathBecause, "no serial number");
}

TEST(RolloutBackupsTest, FileNamesKeepNoPathMeaningAndStayShort) {
  // These results show that path separators and leading dots and dashes are dropped, a separator
  // inside the name becomes an underscore, and other unprintable bytes such as newline and 0xFF
  // become underscores too. Long names are cut to 200 characters. A name with nothing left comes
  // back empty, which the planner turns into keyboard.tpl, as the last naming case expects.
  EXPECT_EQ(FileNameSafe("../../etc/passwd"), "etc_passwd");
  EXPECT_EQ(FileNameSafe("-rf"), "rf");
  EXPECT_EQ(FileNameSafe("K\n1\xff"), "K_1_");
  EXPECT_EQ(FileNameSafe(std::string(400, 'x')).size(), 200u);
  EXPECT_EQ(FileNameSafe("..."), "");
}

TEST(RolloutBackupsTest, AnEmptyBackupFolderIsAUsageError) {
  // An empty folder name is refused only when the first argument is true; with false the same
  // empty name raises no error.
  EXPECT_NE(BackupFolderUsageError(true, ""), std::nullopt);
  EXPECT_EQ(BackupFolderUsageError(true, "backups"), std::nullopt);
  EXPECT_EQ(BackupFolderUsageError(false, ""), std::nullopt);
}

// The folder of a test, opened as a run opens its backup folder.
std::unique_ptr<BackupFolder> Opened(const Folder& folder) {
  std::string error;
  // Open signals failure with a null pointer and puts the reason in error, which the expectation
  // prints.
  std::unique_ptr<BackupFolder> opened = BackupFolder::Open(folder.Path(), error);
  EXPECT_NE(opened, nullptr) << error;
  return opened;
}

TEST(RolloutBackupsTest, ABackupIsSavedOnlyWhenItPassesTheTemplateChecks) {
  Folder folder;
  const std::unique_ptr<BackupFolder> backups = Opened(folder);
  // Marked yields an image that passes the checks; only its first two bytes are overwritten here.
  KeyboardImage invalidKey = Marked('1');
  // The key stored first (key number 121): an ASCII key with a delay of 251 decodes to a text the editor refuses.
  invalidKey[0] = 0xFD;
  invalidKey[1] = 0xFB;
  struct Case {
    const char* what;
    KeyboardImage image;
    std::string says;
  };
  const Case cases[] = {
      {"all zero, as a keyboard that answers nothing but zeros", KeyboardImage{}, "The template data file is corrupted !)"},
      {"an invalid key text", invalidKey, "(Wrong function word or scan code word!! Key number 121 holds an invalid key text: [Delay251])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // After each refusal the folder must still be empty, so a failed check writes no file, not
    // even a partial one.
    const std::optional<std::string> error = SaveCheckedBackup(*backups, "K.tpl", c.image);
    ASSERT_NE(error, std::nullopt);
    EXPECT_NE(error->find("fails the template checks"), std::string::npos) << *error;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  }
  const KeyboardImage sound = Marked('1');
  ASSERT_EQ(SaveCheckedBackup(*backups, "K.tpl", sound), std::nullopt);
  EXPECT_EQ(ReadBytes(folder / "K.tpl"), Bytes(sound));
  struct stat status{};
  // stat is used rather than std::filesystem so the raw mode bits can be compared.
  ASSERT_EQ(::stat((folder / "K.tpl").c_str(), &status), 0);
  // Masking with 07777 drops the file-type bits and keeps permission, setuid, setgid and sticky
  // bits, so the file must be exactly owner read/write.
  EXPECT_EQ(status.st_mode & 07777, 0600u);  // templates may hold operator macros
}

TEST(RolloutBackupsTest, ABackupNeverReplacesNorFollowsAnything) {
  Folder folder;
  const std::unique_ptr<BackupFolder> backups = Opened(folder);
  const std::string victim = folder / "victim.bin";
  WriteBytes(victim, "not yours");
  WriteBytes(folder / "old.tpl", "the only copy");
  ASSERT_EQ(::symlink(victim.c_str(), (folder / "planted.tpl").c_str()), 0);
  ASSERT_EQ(::symlink((folder / "nowhere").c_str(), (folder / "dangling.tpl").c_str()), 0);
  const KeyboardImage sound = Marked('2');
  // Three kinds of obstacle are tried: a regular file, a link to an existing file, and a link to a
  // missing target. Each must be reported by BackupInTheWay and refused by SaveCheckedBackup with
  // the same message.
  for (const std::string name : {"old.tpl", "planted.tpl", "dangling.tpl"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(BackupInTheWay(*backups, name), std::nullopt);
    const std::optional<std::string> error = SaveCheckedBackup(*backups, name, sound);
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(*error, "backup " + folder / name + " exists already; not replaced");
  }
  // These checks confirm that nothing was written through either link: the victim keeps its text,
  // no file appeared at the dangling target, and the planted link is still a link.
  EXPECT_EQ(ReadBytes(victim), "not yours");
  EXPECT_EQ(ReadBytes(folder / "old.tpl"), "the only copy");
  EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "planted.tpl"));

  // Links planted at the temporary names the writer tries first are passed over, not written through.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Each name follows the writer's temporary-name pattern of process id and attempt number.
    // Attempts 0 to 2 are occupied by links to the victim, so the save can only succeed by moving
    // past them.
    const std::string temporary = folder / (".zarvo-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp");
    ASSERT_EQ(::symlink(victim.c_str(), temporary.c_str()), 0);
  }
  ASSERT_EQ(SaveCheckedBackup(*backups, "new.tpl", sound), std::nullopt);
  EXPECT_EQ(ReadBytes(folder / "new.tpl"), Bytes(sound));
  EXPECT_EQ(ReadBytes(victim), "not yours");
  // The result must be a regular file holding the image, while the victim behind the skipped links
  // stays untouched.
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "new.tpl"));
}

}  // namespace
}  // namespace zarvo::cli
