#include "AtomicFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

std::string AsString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class AtomicFileWriterTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string target = folder / "keys.tpl";
  std::string oldContent = "old template bytes";
  std::vector<std::uint8_t> newContent = Pattern(2048);
};

TEST_F(AtomicFileWriterTest, CreatesANewFileWithExactlyTheBytes) {
  const WriteResult result = WriteFileAtomically(target, newContent);
  ASSERT_TRUE(result.Ok()) << DescribeWriteStep(result.failedStep) << " errno " << result.error;
  EXPECT_EQ(ReadBytes(target), AsString(newContent));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
}

TEST_F(AtomicFileWriterTest, ReplacesAnOldFileAndKeepsItsPermissions) {
  WriteBytes(target, oldContent);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(target, newContent).Ok());
  EXPECT_EQ(ReadBytes(target), AsString(newContent));
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
}

TEST_F(AtomicFileWriterTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
  const std::string real = folder / "real.tpl";
  WriteBytes(real, oldContent);
  std::filesystem::create_symlink(real, target);
  ASSERT_TRUE(WriteFileAtomically(target, newContent).Ok());
  EXPECT_TRUE(std::filesystem::is_symlink(target));
  EXPECT_EQ(ReadBytes(real), AsString(newContent));
}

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
  operations.FailOn(fault.call, fault.error, fault.bytesAccepted);

  const WriteResult result = WriteFileAtomically(target, newContent, operations);

  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.failedStep, fault.expectedStep);
  EXPECT_EQ(result.error, fault.error);
  EXPECT_EQ(ReadBytes(target), oldContent);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, AtomicFileWriterFaultTest,
    ::testing::Values(FaultCase{"ReadOnlyFile", Call::OpenExisting, EACCES, 0, WriteStep::CheckTarget},
                      FaultCase{"ReadOnlyFolder", Call::OpenNew, EACCES, 0, WriteStep::CreateTemporary},
                      FaultCase{"DiskFullAtOnce", Call::Write, ENOSPC, 0, WriteStep::Write},
                      FaultCase{"DiskFullMidway", Call::Write, ENOSPC, 1000, WriteStep::Write},
                      FaultCase{"SyncFails", Call::Sync, EIO, 0, WriteStep::Sync},
                      FaultCase{"CloseFails", Call::Close, EIO, 0, WriteStep::Close},
                      FaultCase{"RenameFails", Call::Rename, EXDEV, 0, WriteStep::Rename}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(AtomicFileWriterTest, AFailedFirstSaveCreatesNoFile) {
  FaultInjectingFileOperations operations;
  operations.FailOn(Call::Write, ENOSPC, 100);
  EXPECT_EQ(WriteFileAtomically(target, newContent, operations).failedStep, WriteStep::Write);
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(AtomicFileWriterTest, RealPermissionsStopTheWriteForOrdinaryUsers) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root; covered by the injected faults";
  WriteBytes(target, oldContent);
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  EXPECT_EQ(WriteFileAtomically(target, newContent).failedStep, WriteStep::CheckTarget);
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
  EXPECT_EQ(WriteFileAtomically(target, newContent).failedStep, WriteStep::CreateTemporary);
  ::chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ(ReadBytes(target), oldContent);
}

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

}  // namespace
}  // namespace zarvo
