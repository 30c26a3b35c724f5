// Where apply keeps what a keyboard held before it is written: never over another file, never through a link, and
// a rerun finds the backup an earlier run made instead of failing on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ApplyBatch.h"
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

// What KeepPreviousImage makes of a folder opened as a run opens its backup folder.
KeptImage KeptIn(const Folder& folder, const std::string& plannedName, const KeyboardImage& image) {
  std::string error;
  const std::unique_ptr<BackupFolder> opened = BackupFolder::Open(folder.Path(), error);
  if (!opened) return {{}, error};
  return KeepPreviousImage(*opened, plannedName, image);
}

TEST(ApplyBackupTest, ABackupNeverReplacesAFileAndARerunFindsItsOwn) {
  const KeyboardImage held = Marked('1');
  const std::string other = Bytes(Marked('2'));
  const std::string longer = Bytes(held).append("x");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> before;  // files in the folder first: name, bytes
    std::string keptAs;                                       // the name the image is kept under
    std::vector<std::string> after;                           // every name in the folder afterwards
  };
  const Case cases[] = {
      {"an empty folder", {}, "K1.tpl", {"K1.tpl"}},
      {"the same image from an earlier run", {{"K1.tpl", Bytes(held)}}, "K1.tpl", {"K1.tpl"}},
      {"another image under the name", {{"K1.tpl", other}}, "K1+2.tpl", {"K1+2.tpl", "K1.tpl"}},
      {"the first two names taken", {{"K1.tpl", other}, {"K1+2.tpl", "short"}}, "K1+3.tpl",
       {"K1+2.tpl", "K1+3.tpl", "K1.tpl"}},
      {"the same image under a later name", {{"K1.tpl", other}, {"K1+2.tpl", Bytes(held)}}, "K1+2.tpl",
       {"K1+2.tpl", "K1.tpl"}},
      {"the image one byte longer", {{"K1.tpl", longer}}, "K1+2.tpl", {"K1+2.tpl", "K1.tpl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    for (const auto& [name, bytes] : c.before) WriteBytes(folder / name, bytes);

    const KeptImage kept = KeptIn(folder, "K1.tpl", held);

    EXPECT_EQ(kept.error, "");
    EXPECT_EQ(kept.path, folder / c.keptAs);
    EXPECT_EQ(ReadBytes(folder / c.keptAs), Bytes(held));
    EXPECT_EQ(folder.Names(), c.after);
    for (const auto& [name, bytes] : c.before) {
      EXPECT_EQ(ReadBytes(folder / name), bytes) << name << " was changed";
    }
  }
}

TEST(ApplyBackupTest, ALinkUnderTheNameIsNeitherFollowedNorTakenForTheBackup) {
  Folder folder;
  const KeyboardImage held = Marked('1');
  // The link points at a file that holds the very image: still not this keyboard's backup.
  WriteBytes(folder / "elsewhere", Bytes(held));
  ASSERT_EQ(::symlink((folder / "elsewhere").c_str(), (folder / "K1.tpl").c_str()), 0);

  const KeptImage kept = KeptIn(folder, "K1.tpl", held);

  EXPECT_EQ(kept.error, "");
  EXPECT_EQ(kept.path, folder / "K1+2.tpl");
  struct stat info{};
  ASSERT_EQ(::lstat((folder / "K1+2.tpl").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadBytes(folder / "K1+2.tpl"), Bytes(held));
}

// Another user's file that holds the very image is not this keyboard's backup either: they may change or remove it.
TEST(ApplyBackupTest, AnotherUsersFileHoldingTheImageIsNotTakenForTheBackup) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: a file of another user (nobody) can be made only as root";
  Folder folder;
  const KeyboardImage held = Marked('1');
  WriteBytes(folder / "K1.tpl", Bytes(held));
  ASSERT_EQ(::chown((folder / "K1.tpl").c_str(), 65534, 65534), 0);

  const KeptImage kept = KeptIn(folder, "K1.tpl", held);

  EXPECT_EQ(kept.error, "");
  EXPECT_EQ(kept.path, folder / "K1+2.tpl");
  EXPECT_EQ(ReadBytes(folder / "K1+2.tpl"), Bytes(held));
}

TEST(ApplyBackupTest, AnImageThatFailsTheTemplateChecksIsNotKept) {
  Folder folder;
  const KeyboardImage zeros{};  // what a keyboard answering zeros sends: no signature

  const KeptImage kept = KeptIn(folder, "K1.tpl", zeros);

  EXPECT_EQ(kept.path, "");
  EXPECT_NE(kept.error.find("fails the template checks"), std::string::npos) << kept.error;
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zarvo::cli
