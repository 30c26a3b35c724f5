// The crash-safe writer where the system answers awkwardly: writes that take part of the bytes, interrupted calls,
// a write that takes nothing, names already taken by an earlier save, and targets that are no plain file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AtomicFileWriter.h"
#include "FaultInjectingFileOperations.h"
#include "TempFolder.h"

namespace zarvo {
namespace {

using testing::FaultInjectingFileOperations;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Outcome = FaultInjectingFileOperations::WriteOutcome;

// Every byte differs from its neighbours, so a piece written at the wrong place shows.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // Neighbouring bytes differ by 7, or by 8 where i crosses a multiple of 251, so a piece written
  // at the wrong place never matches.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251 + 1);
  return bytes;
}

std::string AsString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Folder listings have no fixed order, so both sides are sorted before comparing.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own temporary folder holding the target, so leftovers from one test cannot
// reach another.
class AtomicFileWriterLoopTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string target = folder / "keys.tpl";
  std::string oldContent = "old template bytes";
  std::vector<std::uint8_t> newContent = Pattern(2048);
};

TEST_F(AtomicFileWriterLoopTest, ShortAndInterruptedWritesGoOnWhereTheyStopped) {
  const struct {
    const char* name;
    std::vector<Outcome> script;
    int expectedWrites;
  } cases[] = {
      {"one short write", {Outcome::Short(1000)}, 2},
      {"many short writes", {Outcome::Short(1), Outcome::Short(2), Outcome::Short(700), Outcome::Short(1)}, 5},
      {"interrupted at once", {Outcome::Interrupted()}, 2},
      {"interrupted between short writes",
       {Outcome::Short(3), Outcome::Interrupted(), Outcome::Interrupted(), Outcome::Short(2000)},
       5},
      {"the last byte on its own", {Outcome::Short(2047), Outcome::Interrupted()}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(existing ? "replacing a file" : "a new file");
      std::filesystem::remove(target);
      if (existing) WriteBytes(target, oldContent);
      FaultInjectingFileOperations operations;
      operations.ScriptWrites(c.script);

      const WriteResult result = WriteFileAtomically(target, newContent, operations);

      ASSERT_TRUE(result.Ok()) << DescribeWriteStep(result.failedStep) << " errno " << result.error;
      EXPECT_EQ(ReadBytes(target), AsString(newContent));
      EXPECT_EQ(operations.Writes(), c.expectedWrites);
      // Only the target remains, so the temporary file was renamed into place and not left beside
      // it.
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
    }
  }
}

// A write that takes zero bytes ends the save as ENOSPC at the write step.
TEST_F(AtomicFileWriterLoopTest, AWriteThatTakesNothingIsAFullDiskAndNotEndlessRepeating) {
  const struct {
    const char* name;
    std::vector<Outcome> script;
  } cases[] = {
      {"at once", {Outcome::Nothing()}},
      {"after part of the bytes", {Outcome::Short(500), Outcome::Nothing()}},
      {"after an interrupted call", {Outcome::Interrupted(), Outcome::Nothing()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(existing ? "replacing a file" : "a new file");
      std::filesystem::remove(target);
      if (existing) WriteBytes(target, oldContent);
      FaultInjectingFileOperations operations;
      operations.ScriptWrites(c.script);

      const WriteResult result = WriteFileAtomically(target, newContent, operations);

      EXPECT_EQ(result.failedStep, WriteStep::Write);
      EXPECT_EQ(result.error, ENOSPC);
      // The call count equals the script length, so no further write follows the empty one.
      EXPECT_EQ(operations.Writes(), static_cast<int>(c.script.size()));  // given up at the empty write
      if (existing) {
        EXPECT_EQ(ReadBytes(target), oldContent);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
      } else {
        // For a new file, nothing at all may remain, so the temporary is removed after the
        // failure.
        EXPECT_TRUE(folder.Names().empty());
      }
    }
  }
}

TEST_F(AtomicFileWriterLoopTest, NamesLeftByAnEarlierSaveAreSteppedOverAndLeftAlone) {
  for (const int left : {1, 3}) {
    SCOPED_TRACE(left);
    // The folder is emptied and recreated so each round starts with only the old target.
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directory(folder.Path());
    WriteBytes(target, oldContent);
    FaultInjectingFileOperations operations;
    // The scripted operations make the first candidate names already exist. The writer must step
    // past them, save, and leave their bytes untouched.
    operations.LeaveFilesBehind(left);

    const WriteResult result = WriteFileAtomically(target, newContent, operations);

    ASSERT_TRUE(result.Ok()) << DescribeWriteStep(result.failedStep) << " errno " << result.error;
    EXPECT_EQ(ReadBytes(target), AsString(newContent));
    ASSERT_EQ(operations.LeftFiles().size(), static_cast<std::size_t>(left));
    std::vector<std::string> expectedNames{"keys.tpl"};
    for (const std::string& path : operations.LeftFiles()) {
      EXPECT_EQ(ReadBytes(path), FaultInjectingFileOperations::kLeftoverBytes) << path << " was written over";
      expectedNames.push_back(std::filesystem::path(path).filename());
    }
    EXPECT_EQ(Sorted(folder.Names()), Sorted(expectedNames));
  }
}

TEST_F(AtomicFileWriterLoopTest, WhenEveryNameIsTakenTheSaveEndsAndTheOldFileStays) {
  WriteBytes(target, oldContent);
  FaultInjectingFileOperations operations;
  // Every candidate name is taken, so the save stops when it tries to create the temporary file,
  // before any write.
  operations.LeaveFilesBehind(FaultInjectingFileOperations::kAlways);

  const WriteResult result = WriteFileAtomically(target, newContent, operations);

  EXPECT_EQ(result.failedStep, WriteStep::CreateTemporary);
  EXPECT_EQ(result.error, EEXIST);
  EXPECT_EQ(ReadBytes(target), oldContent);
  EXPECT_FALSE(operations.LeftFiles().empty());
  EXPECT_EQ(operations.Writes(), 0);
  for (const std::string& path : operations.LeftFiles()) {
    EXPECT_EQ(ReadBytes(path), FaultInjectingFileOperations::kLeftoverBytes) << path;
  }
  // One more name than the leftovers, the target, shows that none of the leftovers were deleted.
  EXPECT_EQ(folder.Names().size(), operations.LeftFiles().size() + 1);
}

TEST_F(AtomicFileWriterLoopTest, ADanglingLinkBecomesTheFileAndNothingIsMadeWhereItPointed) {
  // A link that leads nowhere is not followed out of its folder: the saved file takes its place.
  for (const bool relative : {false, true}) {
    SCOPED_TRACE(relative ? "relative link" : "absolute link");
    std::filesystem::remove(target);
    // The relative link points into a folder that does not exist. The absolute one points to a
    // name inside the test folder, which must not be created.
    const std::string pointedAt = relative ? "gone/keys.tpl" : folder / "gone.tpl";
    std::filesystem::create_symlink(pointedAt, target);

    // This two-argument overload has no scripted operations.
    const WriteResult result = WriteFileAtomically(target, newContent);

    ASSERT_TRUE(result.Ok()) << DescribeWriteStep(result.failedStep) << " errno " << result.error;
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
    EXPECT_EQ(ReadBytes(target), AsString(newContent));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keys.tpl"});
  }
}

TEST_F(AtomicFileWriterLoopTest, ATargetThatIsNoPlainFileIsLeftAsItIs) {
  // A named pipe with a reader, so opening it for writing would not wait; and a Unix socket.
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // Holding a non-blocking reader open means a writer opening the pipe would not block, so the
  // test cannot hang.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::string socketPath = folder / "socket";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its terminating zero, which the memcpy copies too.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::string linkToPipe = folder / "link-to-pipe";
  // Unlike a dangling link, this link leads to something that exists, and the check must still
  // refuse what it points to.
  std::filesystem::create_symlink(pipe, linkToPipe);

  const struct {
    const char* name;
    std::string path;
    bool (*stillThere)(const std::filesystem::path&);
  } cases[] = {
      {"named pipe", pipe, [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
      {"socket", socketPath, [](const std::filesystem::path& p) { return std::filesystem::is_socket(p); }},
      {"link to a named pipe", linkToPipe, [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WriteResult result = WriteFileAtomically(c.path, newContent);
    // The target check refuses with EINVAL before anything is created, and the folder keeps
    // exactly its three entries.
    EXPECT_EQ(result.failedStep, WriteStep::CheckTarget);
    EXPECT_EQ(result.error, EINVAL);
    EXPECT_TRUE(c.stillThere(c.path));
    EXPECT_EQ(Sorted(folder.Names()), (std::vector<std::string>{"link-to-pipe", "pipe", "socket"}));
  }
  char byte;
  // A non-blocking read on an empty pipe with no writer open returns 0. Any bytes written during
  // the test would have been returned instead.
  EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing may have gone into the pipe";
  ::close(reader);
  ::close(listener);
}

TEST_F(AtomicFileWriterLoopTest, ANewFileGetsTheUsualPermissionsOfTheUser) {
  const struct {
    mode_t umask;
    mode_t expected;
  } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
  // umask returns the previous mask, which is restored at the end. Between cases the mask goes
  // back to 022 right after each save.
  const mode_t saved = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    std::filesystem::remove(target);
    ::umask(c.umask);
    const WriteResult result = WriteFileAtomically(target, newContent);
    ::umask(022);
    ASSERT_TRUE(result.Ok()) << DescribeWriteStep(result.failedStep) << " errno " << result.error;
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // Masking with 07777 keeps the permission bits, including setuid, setgid and sticky, and drops
    // the file-type bits.
    EXPECT_EQ(status.st_mode & 07777, c.expected);
  }
  ::umask(saved);
}

}  // namespace
}  // namespace zarvo
