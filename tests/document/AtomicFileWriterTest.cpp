/*
 * Tests WriteFileAtomically, CreateFileExclusively and CheckFileWritable against a fresh
 * TempFolder. Each test either uses the real file system or passes a FaultInjectingFileOperations
 * that makes a named call fail with a chosen errno. It then checks the returned WriteResult
 * (failedStep, error, inPlace), the target's bytes, mode and owner, and that the folder holds only
 * the expected names, so no temporary file is left behind. When the folder refuses a new file or a
 * rename, the writer rewrites the existing file in place, and inPlace reports that path. Cases
 * that need another owner run only as root.
 */
#include "AtomicFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "FaultInjectingFileOperations.h"
#include "TempFolder.h"

namespace zarvo {
namespace {

using testing::FaultInjectingFileOperations;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Call = FaultInjectingFileOperations::Call;

// Byte i is (i * 7 + 1) mod 256, so bytes 0, 1 and 2 are 1, 8 and 15, and byte 37 is 260 mod 256 =
// 4. The sequence repeats every 256 bytes and differs from oldContent from its first byte.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

// ReadBytes returns a string, so byte vectors are turned into strings before they are compared
// with it.
std::string AsString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Member order matters: folder is declared first so that it exists when target is built from
// folder / "keys.tpl". Every test gets its own empty folder.
class AtomicFileWriterTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string target = folder / "keys.tpl";
  std::string oldContent = "old template bytes";
  std::vector<std::uint8_t> newContent = Pattern(2048);
};

TEST_F(AtomicFileWriterTest, CreatesANewFileWithExactlyTheBytes) {
  const WriteResult result = WriteFileAtomically(target, newContent);
  // The step name and errno are streamed only when the assertion fails, so a failure shows where
  // the write stopped.
  ASSERT_TRUE(result.Ok()) << DescribeWriteStep(result.failedStep) << " errno " << result.error;
  EXPECT_EQ(ReadBytes(target), AsString(newContent));
  // A folder holding just the target proves that the temporary file was renamed or removed.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
}

TEST_F(AtomicFileWriterTest, ReplacesAnOldFileAndKeepsItsPermissions) {
  WriteBytes(target, oldContent);
  // 0640 differs from what a new file would get, so finding it afterwards shows the mode was
  // carried to the replacement.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(target, newContent).Ok());
  EXPECT_EQ(ReadBytes(target), AsString(newContent));
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  // Masking with 07777 keeps the permission and special bits and drops the file-type bits of
  // st_mode.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
}

// The replaced file's permissions are kept only when it is ours, and never its set-user-id, set-group-id or sticky
// bits: copied from another user's file they left a set-user-id file with our bytes that its old owner could write.
TEST_F(AtomicFileWriterTest, NeverCarriesSpecialBitsNorTheModeOfAnotherUsersFile) {
  // The umask can only be read by setting it, so it is set to 022 and the old value is restored on
  // the next line. A new file created with 0666 then gets 0666 & ~mask, for example 0644 under
  // umask 022.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  const mode_t newFileMode = 0666 & ~mask;
  struct Case {
    const char* what;
    mode_t mode;
    bool ours;
    mode_t expected;
  };
  // Our files keep their mode minus the special bits, so 04755 becomes 0755. Another user's file
  // gives its mode to nothing: the replacement gets newFileMode and our uid.
  const Case cases[] = {
      {"our set-user-id file", 04755, true, 0755},
      {"our set-group-id file", 02750, true, 0750},
      {"our sticky file", 01640, true, 0640},
      {"another user's file open to all", 06777, false, newFileMode},
      {"another user's private file", 0600, false, newFileMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only root can chown, so without it the two foreign-owner cases are skipped while the cases
    // for our own files still run.
    if (!c.ours && ::geteuid() != 0) {
      GTEST_LOG_(INFO) << "skipped: giving a file another owner needs root";
      continue;
    }
    // The file is removed first so that the owner and mode left by the previous case cannot carry
    // over into this one.
    std::filesystem::remove(target);
    WriteBytes(target, oldContent);
    if (!c.ours) {
      ASSERT_EQ(::chown(target.c_str(), 4242, 4242), 0);
    }
    // chmod comes after chown because changing the owner can clear the set-user-id and
    // set-group-id bits, and the case needs them present.
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    ASSERT_TRUE(WriteFileAtomically(target, newContent).Ok());
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.expected);
    // Our uid on the result shows that a new file replaced the foreign one rather than the old
    // inode being rewritten.
    EXPECT_EQ(status.st_uid, ::geteuid());
    EXPECT_EQ(ReadBytes(target), AsString(newContent));
  }
}

// The link is resolved and the file it points to is replaced, so the link itself stays a link and
// real holds the new bytes.
TEST_F(AtomicFileWriterTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
  const std::string real = folder / "real.tpl";
  WriteBytes(real, oldContent);
  std::filesystem::create_symlink(real, target);
  ASSERT_TRUE(WriteFileAtomically(target, newContent).Ok());
  EXPECT_TRUE(std::filesystem::is_symlink(target));
  EXPECT_EQ(ReadBytes(real), AsString(newContent));
}

// Anyone can plant a link in /tmp. As the kernel's protected-symlinks rule has it, a save follows a link in a
// world-writable sticky folder only when the link is ours or the folder owner's; elsewhere every link is followed.
TEST_F(AtomicFileWriterTest, LinksInASharedStickyFolderAreFollowedOnlyWhenTheirOwnerMayBeTrusted) {
  // lchown to another uid needs root.
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link another owner needs root";
  constexpr uid_t kStranger = 4242;
  constexpr uid_t kFolderOwner = 4343;
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  };
  // Only the 01777 cases, both world-writable and sticky, fall under the rule. 01755 is not
  // world-writable and 0777 lacks the sticky bit, so a stranger's link is followed in both of
  // them.
  const Case cases[] = {
      {"our own link in a shared sticky folder", 01777, 0, 0, true},
      {"a stranger's link in a shared sticky folder", 01777, 0, kStranger, false},
      {"the folder owner's link in a shared sticky folder", 01777, kFolderOwner, kFolderOwner, true},
      {"a stranger's link in a sticky folder only its owner writes", 01755, 0, kStranger, true},
      {"a stranger's link in a world-writable folder without the sticky bit", 0777, 0, kStranger, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder, so that folder's mode and owner do not leak into the next
    // case. The real file sits in the fixture folder, outside it.
    TempFolder shared;
    const std::string real = folder / "real.tpl";
    // real is rewritten on every case because a followed case has replaced it with newContent.
    WriteBytes(real, oldContent);
    const std::string link = shared / "link.tpl";
    ASSERT_EQ(::chmod(shared.Path().c_str(), c.folderMode), 0);
    ASSERT_EQ(::chown(shared.Path().c_str(), c.folderOwner, 0), 0);
    std::filesystem::create_symlink(real, link);
    // lchown changes the link's own owner; chown would follow the link and change real instead.
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
    const WriteResult result = WriteFileAtomically(link, newContent);
    EXPECT_EQ(result.Ok(), c.followed);
    EXPECT_EQ(ReadBytes(real), c.followed ? AsString(newContent) : oldContent);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    if (!c.followed) {
      // A refused link fails at CheckTarget with EACCES, before anything is created, which is why
      // real still holds oldContent.
      EXPECT_EQ(result.failedStep, WriteStep::CheckTarget);
      EXPECT_EQ(result.error, EACCES);
    }
  }
}

// A backup: the name appears only with the whole file behind it, and nothing existing is ever replaced.
TEST_F(AtomicFileWriterTest, AnExclusiveCreateNeverReplacesAndLeavesNothingBehindWhenItFails) {
  // One link to the inode after success shows that no temporary name still points at the new file.
  ASSERT_TRUE(CreateFileExclusively(target, newContent, 0600).Ok());
  EXPECT_EQ(ReadBytes(target), AsString(newContent));
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_nlink, 1u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});

  // An existing name is refused at Publish with EEXIST; the file already there keeps its bytes and
  // no temporary file remains.
  const WriteResult again = CreateFileExclusively(target, Pattern(10), 0600);
  EXPECT_EQ(again.failedStep, WriteStep::Publish);
  EXPECT_EQ(again.error, EEXIST);
  EXPECT_EQ(ReadBytes(target), AsString(newContent));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});

  struct Case {
    Call call;
    int error;
    WriteStep step;
  };
  // Each call failure maps to its own step. A link failure, here EXDEV, is also reported as
  // Publish.
  const Case cases[] = {
      {Call::OpenNew, EACCES, WriteStep::CreateTemporary},
      {Call::Write, ENOSPC, WriteStep::Write},
      {Call::Sync, EIO, WriteStep::Sync},
      {Call::Close, EIO, WriteStep::Close},
      {Call::Link, EXDEV, WriteStep::Publish},
  };
  const std::string fresh = folder / "fresh.tpl";
  for (const Case& c : cases) {
    SCOPED_TRACE(DescribeWriteStep(c.step));
    FaultInjectingFileOperations operations;
    // The third argument is how many bytes a write accepts before it fails, as the midway cases
    // show. A Write fault therefore lets 100 bytes into the temporary file, which must still be
    // removed.
    operations.FailOn(c.call, c.error, 100);
    const WriteResult result = CreateFileExclusively(fresh, newContent, 0600, operations);
    EXPECT_EQ(result.failedStep, c.step);
    EXPECT_EQ(result.error, c.error);
    // fresh.tpl must never appear, since a failed exclusive create leaves neither the name nor a
    // temporary file.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
  }
}

// bytesAccepted is passed to FailOn as the bytes a failing write takes first. name becomes the
// test's name through the lambda in the instantiation.
struct FaultCase {
  const char* name;
  Call call;
  int error;
  std::size_t bytesAccepted;
  WriteStep expectedStep;
};

class AtomicFileWriterFaultTest : public AtomicFileWriterTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AtomicFileWriterFaultTest, LeavesTheOldFileIntactAndNoTemporaryFile) {
  const FaultCase& fault = GetParam();
  WriteBytes(target, oldContent);
  FaultInjectingFileOperations operations;
  // One fault per run, so every step of a replacing save is checked on its own.
  operations.FailOn(fault.call, fault.error, fault.bytesAccepted);

  const WriteResult result = WriteFileAtomically(target, newContent, operations);

  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.failedStep, fault.expectedStep);
  EXPECT_EQ(result.error, fault.error);
  // None of these errors starts the in-place path. ENOSPC on OpenNew and EXDEV on Rename fail the
  // save, whereas EACCES or EPERM on the same calls fall back in the in-place tests below.
  EXPECT_FALSE(result.inPlace);
  EXPECT_EQ(ReadBytes(target), oldContent);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
}

// DiskFullMidway differs from DiskFullAtOnce only in the 1000 bytes accepted before the error, so
// a partly written temporary file must also be cleaned up.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, AtomicFileWriterFaultTest,
    ::testing::Values(FaultCase{"ReadOnlyFile", Call::OpenExisting, EACCES, 0, WriteStep::CheckTarget},
                      FaultCase{"NoRoomForATemporaryFile", Call::OpenNew, ENOSPC, 0, WriteStep::CreateTemporary},
                      FaultCase{"DiskFullAtOnce", Call::Write, ENOSPC, 0, WriteStep::Write},
                      FaultCase{"DiskFullMidway", Call::Write, ENOSPC, 1000, WriteStep::Write},
                      FaultCase{"SyncFails", Call::Sync, EIO, 0, WriteStep::Sync},
                      FaultCase{"CloseFails", Call::Close, EIO, 0, WriteStep::Close},
                      FaultCase{"RenameFails", Call::Rename, EXDEV, 0, WriteStep::Rename}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// On a first save no target exists, so a failed write must leave the folder empty, with neither
// the target nor a partial temporary file.
TEST_F(AtomicFileWriterTest, AFailedFirstSaveCreatesNoFile) {
  FaultInjectingFileOperations operations;
  operations.FailOn(Call::Write, ENOSPC, 100);
  EXPECT_EQ(WriteFileAtomically(target, newContent, operations).failedStep, WriteStep::Write);
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(AtomicFileWriterTest, RealPermissionsStopTheWriteForOrdinaryUsers) {
  // Root ignores permission bits, so this test checks them only for an ordinary user.
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root; covered by the injected faults";
  WriteBytes(target, oldContent);
  // A file with mode 0444 cannot be opened for writing, so the check of the target fails before
  // any temporary file is made.
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  EXPECT_EQ(WriteFileAtomically(target, newContent).failedStep, WriteStep::CheckTarget);
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  // A 0555 folder refuses new names but still lets the 0644 file in it be opened and rewritten.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
  // A new file cannot be made in a read-only folder; the writable file in it is rewritten in place.
  EXPECT_EQ(WriteFileAtomically(folder / "new.tpl", newContent).failedStep, WriteStep::CreateTemporary);
  const WriteResult inPlace = WriteFileAtomically(target, newContent);
  ::chmod(folder.Path().c_str(), 0755);
  EXPECT_TRUE(inPlace.Ok()) << DescribeWriteStep(inPlace.failedStep) << " errno " << inPlace.error;
  EXPECT_TRUE(inPlace.inPlace);
  EXPECT_EQ(ReadBytes(target), AsString(newContent));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
}

// A folder as target is refused with EISDIR and left a folder. A missing parent folder shows up
// only when the temporary file is created, with ENOENT.
TEST_F(AtomicFileWriterTest, RefusesToReplaceAFolderOrAMissingFolder) {
  const std::string sub = folder / "sub";
  std::filesystem::create_directory(sub);
  const WriteResult intoFolder = WriteFileAtomically(sub, newContent);
  EXPECT_EQ(intoFolder.failedStep, WriteStep::CheckTarget);
  EXPECT_EQ(intoFolder.error, EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(sub));

  const WriteResult missing = WriteFileAtomically(folder / "no/such/file", newContent);
  EXPECT_EQ(missing.failedStep, WriteStep::CreateTemporary);
  EXPECT_EQ(missing.error, ENOENT);
}

TEST_F(AtomicFileWriterTest, NamesUpToTheFileSystemLimitAreSaved) {
  // The temporary name must not grow with the target's: 250 characters failed when it was the target's name plus
  // a suffix. 255 is the limit of the usual file systems, so 256 is refused before anything is made.
  for (const std::size_t length : {250u, 255u}) {
    SCOPED_TRACE(length);
    // length - 4 'k' characters plus ".tpl" give a name exactly length long; for 255 that is 251 +
    // 4.
    const std::string name = std::string(length - 4, 'k') + ".tpl";
    const std::string path = folder / name;
    ASSERT_TRUE(WriteFileAtomically(path, newContent).Ok());  // a new file
    EXPECT_EQ(ReadBytes(path), AsString(newContent));
    const std::vector<std::uint8_t> again = Pattern(100);
    const WriteResult replaced = WriteFileAtomically(path, again);  // and replacing it
    ASSERT_TRUE(replaced.Ok()) << DescribeWriteStep(replaced.failedStep) << " errno " << replaced.error;
    // Replacing the 255-character name still goes through a temporary file, since inPlace is
    // false, so the temporary name fits next to the longest allowed target name.
    EXPECT_FALSE(replaced.inPlace);
    EXPECT_EQ(ReadBytes(path), AsString(again));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
    std::filesystem::remove(path);
  }
  // 256 characters exceed the limit, so CheckTarget refuses with ENAMETOOLONG and the folder stays
  // empty.
  const WriteResult tooLong = WriteFileAtomically(folder / std::string(256, 'k'), newContent);
  EXPECT_EQ(tooLong.failedStep, WriteStep::CheckTarget);
  EXPECT_EQ(tooLong.error, ENAMETOOLONG);
  EXPECT_TRUE(folder.Names().empty());
}

// The folder refuses a temporary file (no write permission) or refuses replacing the target (a shared folder with
// the sticky bit and a file of another user): the writable file itself is rewritten.
struct RefusingFolderCase {
  // The call that fails and its errno; with these values the writer falls back to rewriting the
  // file in place.
  const char* name;
  Call call;
  int error;
};

class AtomicFileWriterInPlaceTest : public AtomicFileWriterTest,
                                    public ::testing::WithParamInterface<RefusingFolderCase> {};

TEST_P(AtomicFileWriterInPlaceTest, RewritesTheFileItselfAndCutsItToTheNewLength) {
  const RefusingFolderCase& refusal = GetParam();
  // The old lengths are shorter than, equal to and longer than the 2048 new bytes. The 4096 case
  // shows the file is cut to 2048, because ReadBytes must equal newContent exactly.
  for (const std::size_t oldLength : {std::size_t{10}, std::size_t{2048}, std::size_t{4096}}) {
    SCOPED_TRACE(oldLength);
    WriteBytes(target, std::string(oldLength, 'o'));
    // 0604 is an unusual mode, so finding it again shows the in-place rewrite kept the file's
    // permissions.
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    FaultInjectingFileOperations operations;
    operations.FailOn(refusal.call, refusal.error);

    const WriteResult result = WriteFileAtomically(target, newContent, operations);

    ASSERT_TRUE(result.Ok()) << DescribeWriteStep(result.failedStep) << " errno " << result.error;
    EXPECT_TRUE(result.inPlace);
    EXPECT_EQ(ReadBytes(target), AsString(newContent));
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The same inode shows that the existing file was rewritten rather than replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a replacement
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
  }
}

// With no existing file there is nothing to rewrite, so the refusal's errno fails the save and
// nothing is created.
TEST_P(AtomicFileWriterInPlaceTest, ANewFileIsNotMadeWhereTheFolderRefuses) {
  const RefusingFolderCase& refusal = GetParam();
  FaultInjectingFileOperations operations;
  operations.FailOn(refusal.call, refusal.error);
  const WriteResult result = WriteFileAtomically(target, newContent, operations);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.error, refusal.error);
  EXPECT_FALSE(result.inPlace);
  EXPECT_TRUE(folder.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, AtomicFileWriterInPlaceTest,
                         ::testing::Values(RefusingFolderCase{"ReadOnlyFolder", Call::OpenNew, EACCES},
                                           RefusingFolderCase{"NotPermitted", Call::OpenNew, EPERM},
                                           RefusingFolderCase{"StickyFolder", Call::Rename, EPERM},
                                           RefusingFolderCase{"RenameDenied", Call::Rename, EACCES}),
                         [](const ::testing::TestParamInfo<RefusingFolderCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(AtomicFileWriterTest, AFailedRewriteInPlaceSaysTheOldContentsAreGone) {
  // What a failure leaves behind: the bytes written so far over the old ones, the rest of the old file after them.
  const std::string old(3000, 'o');
  struct Case {
    const char* name;
    Call call;
    int error;
    std::size_t bytesAccepted;
    WriteStep expectedStep;
    std::string expectedFile;
  };
  // DiskFullMidway leaves 1000 pattern bytes followed by old from offset 1000. TruncateFails
  // leaves all 2048 new bytes followed by old's bytes 2048 to 2999, since nothing was cut. Sync
  // and Close fail after truncation, so the file already holds only the new bytes.
  const Case cases[] = {
      {"DiskFullAtOnce", Call::Write, ENOSPC, 0, WriteStep::Write, old},
      {"DiskFullMidway", Call::Write, ENOSPC, 1000, WriteStep::Write,
       AsString(Pattern(1000)) + old.substr(1000)},
      {"TruncateFails", Call::Truncate, EIO, 0, WriteStep::Truncate, AsString(newContent) + old.substr(2048)},
      {"SyncFails", Call::Sync, EIO, 0, WriteStep::Sync, AsString(newContent)},
      {"CloseFails", Call::Close, EIO, 0, WriteStep::Close, AsString(newContent)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(target, old);
    FaultInjectingFileOperations operations;
    // The OpenNew refusal forces the in-place path. AlsoFailOn adds the second fault without
    // dropping the first, which both must stay active.
    operations.FailOn(Call::OpenNew, EACCES);
    operations.AlsoFailOn(c.call, c.error, c.bytesAccepted);

    const WriteResult result = WriteFileAtomically(target, newContent, operations);

    EXPECT_EQ(result.failedStep, c.expectedStep);
    EXPECT_EQ(result.error, c.error);
    EXPECT_TRUE(result.inPlace);
    EXPECT_EQ(ReadBytes(target), c.expectedFile);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
  }
}

// CheckFileWritable makes the same checks as a save without writing. WriteStep::None with error 0
// means a save would succeed, and inPlace says whether it would have to rewrite the file itself.
TEST_F(AtomicFileWriterTest, TheWritableCheckChangesNothingAndFindsWhatTheWriteWouldMeet) {
  const std::string existing = folder / "old.tpl";
  WriteBytes(existing, oldContent);
  std::filesystem::create_directory(folder / "sub");
  struct Case {
    const char* name;
    std::string path;
    std::optional<std::pair<Call, int>> fault;
    WriteStep expectedStep;
    int expectedError;
    bool expectedInPlace;
  };
  const Case cases[] = {
      {"NewFile", folder / "new.tpl", std::nullopt, WriteStep::None, 0, false},
      {"ExistingFile", existing, std::nullopt, WriteStep::None, 0, false},
      {"ExistingFileInARefusingFolder", existing, std::pair{Call::OpenNew, EACCES}, WriteStep::None, 0, true},
      {"NewFileInARefusingFolder", folder / "new.tpl", std::pair{Call::OpenNew, EACCES}, WriteStep::CreateTemporary,
       EACCES, false},
      {"ReadOnlyFile", existing, std::pair{Call::OpenExisting, EACCES}, WriteStep::CheckTarget, EACCES, false},
      {"FullDisk", folder / "new.tpl", std::pair{Call::OpenNew, ENOSPC}, WriteStep::CreateTemporary, ENOSPC, false},
      {"MissingFolder", folder / "no/such.tpl", std::nullopt, WriteStep::CreateTemporary, ENOENT, false},
      {"AFolder", folder / "sub", std::nullopt, WriteStep::CheckTarget, EISDIR, false},
      {"NameTooLong", folder / std::string(256, 'n'), std::nullopt, WriteStep::CheckTarget, ENAMETOOLONG, false},
      {"NoName", "", std::nullopt, WriteStep::CheckTarget, ENOENT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultInjectingFileOperations operations;
    // Cases without a fault use the real file system unchanged.
    if (c.fault) operations.FailOn(c.fault->first, c.fault->second);
    const WriteResult result = CheckFileWritable(c.path, operations);
    EXPECT_EQ(result.failedStep, c.expectedStep);
    EXPECT_EQ(result.error, c.expectedError);
    EXPECT_EQ(result.inPlace, c.expectedInPlace);
    EXPECT_EQ(ReadBytes(existing), oldContent);
    // Names are sorted because their order is not assumed. Only old.tpl and sub may remain, so the
    // check left no file or temporary name behind.
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old.tpl", "sub"}));
  }
}

}  // namespace
}  // namespace zarvo
