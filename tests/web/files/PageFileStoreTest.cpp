/*
 * Tests PageFileStore, an in-memory file tree with calls shaped like the system's: Put and Take
 * set and fetch a whole file's bytes, Open hands out descriptors that Read, Write, Seek, Truncate
 * and Close act on, and Rename, LinkNoReplace, Unlink and MakeFolder change the names. Google Test
 * builds a new fixture for each test, so every test starts from an empty store. Failed calls are
 * checked the POSIX way, as -1 with errno set, and Version is expected to rise with every write.
 */
#include "PageFileStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace zarvo {
namespace {

class PageFileStoreTest : public ::testing::Test {
 protected:
  // Reads what the descriptor gives from where it stands.
  std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[7];  // smaller than the files, so reads continue where the last one ended
    // The loop ends on 0 at the end of the file or on -1; a 12-byte file is read as 7 bytes, then
    // 5, then 0.
    for (long long n; (n = store.Read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
  void WriteAll(int fd, const std::string& bytes) {
    // ASSERT_EQ in a void helper returns only from WriteAll, so the calling test goes on after a
    // short write.
    ASSERT_EQ(store.Write(fd, bytes.data(), bytes.size()), static_cast<long long>(bytes.size()));
  }

  PageFileStore store;
};

TEST_F(PageFileStoreTest, WhatThePagePutsInIsReadBackAndEachChangeGetsANewVersion) {
  // The explicit length keeps the embedded NUL: 4 bytes before "template" plus its 8 make 12,
  // where the pointer-only constructor would stop after "a".
  const std::string bytes("a\0b\xff" "template", 12);
  const std::uint64_t first = store.Put("/files/1/keys.tpl", bytes);
  EXPECT_GT(first, 0u);
  // Put made the missing parent folder itself.
  EXPECT_EQ(store.StatusOf("/files/1").kind, PageFileStore::Kind::Folder);

  const int fd = store.Open("/files/1/keys.tpl", O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ReadAll(fd), bytes);
  EXPECT_EQ(store.SizeOf(fd), 12);
  EXPECT_EQ(store.Close(fd), 0);
  EXPECT_EQ(store.Version("/files/1/keys.tpl"), first) << "reading changes nothing";

  // O_TRUNC empties the file, so the two writes below leave "newer" and no trace of the 12 bytes.
  const int writer = store.Open("/files/1/keys.tpl", O_WRONLY | O_TRUNC, 0);
  WriteAll(writer, "new");
  const std::uint64_t second = store.Version("/files/1/keys.tpl");
  EXPECT_GT(second, first);
  WriteAll(writer, "er");
  EXPECT_GT(store.Version("/files/1/keys.tpl"), second) << "every write is a change the page must hand on";
  store.Close(writer);
  EXPECT_EQ(store.Take("/files/1/keys.tpl"), "newer");

  // A name with no file has version 0, which is why the first version of a real file must be above
  // 0.
  EXPECT_EQ(store.Version("/files/1/other.tpl"), 0u);
  EXPECT_EQ(store.Take("/files/1/other.tpl"), std::nullopt);
  EXPECT_EQ(store.Take("/files/1"), std::nullopt) << "a folder has no bytes";
}

TEST_F(PageFileStoreTest, NothingIsPutWhereAFolderOrAFileIsInTheWay) {
  ASSERT_TRUE(store.MakeFolders("/files/2"));
  // Put returns 0, not a version, when it cannot place the file.
  EXPECT_EQ(store.Put("/files/2", "x"), 0u);
  ASSERT_GT(store.Put("/files/plain", "x"), 0u);
  EXPECT_EQ(store.Put("/files/plain/inside.tpl", "y"), 0u);
  EXPECT_FALSE(store.MakeFolders("/files/plain/deeper"));
  EXPECT_EQ(store.Take("/files/plain"), "x");
}

TEST_F(PageFileStoreTest, PathsAreTakenAsTheFoldersTheyName) {
  store.Put("/templates/TQ480.txt", "rows");
  // Each spelling must name the same file: the leading slash is optional, "." and doubled slashes
  // drop out, ".." climbs one folder, and ".." at the root stays at the root.
  for (const char* path : {"/templates/TQ480.txt", "templates/TQ480.txt", "//templates/./TQ480.txt",
                           "/files/../templates/TQ480.txt", "/../templates/TQ480.txt"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(store.Take(path), "rows");
  }
}

struct OpenCase {
  const char* name;
  const char* path;
  int flags;
  int error;
};

TEST_F(PageFileStoreTest, OpenFailsAsTheSystemsOpenDoes) {
  store.Put("/files/1/keys.tpl", "bytes");
  const OpenCase cases[] = {
      {"missing file", "/files/1/none.tpl", O_RDONLY, ENOENT},
      {"missing folder", "/files/9/new.tpl", O_WRONLY | O_CREAT, ENOENT},
      {"a file as a folder", "/files/1/keys.tpl/new.tpl", O_WRONLY | O_CREAT, ENOTDIR},
      {"exclusive create of an existing file", "/files/1/keys.tpl", O_WRONLY | O_CREAT | O_EXCL, EEXIST},
      {"writing a folder", "/files/1", O_WRONLY, EISDIR},
      {"a file as O_DIRECTORY", "/files/1/keys.tpl", O_RDONLY | O_DIRECTORY, ENOTDIR},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing errno first keeps a value left by an earlier case from passing the check.
    errno = 0;
    EXPECT_EQ(store.Open(c.path, c.flags, 0644), -1);
    EXPECT_EQ(errno, c.error);
  }
  EXPECT_EQ(store.Take("/files/1/keys.tpl"), "bytes") << "no failed open changed the file";
}

TEST_F(PageFileStoreTest, DescriptorsKeepTheirOwnPositionsAndAccess) {
  store.Put("/f/data", "0123456789");
  const int reader = store.Open("/f/data", O_RDONLY, 0);
  const int writer = store.Open("/f/data", O_WRONLY, 0);
  char two[2];
  ASSERT_EQ(store.Read(reader, two, 2), 2);
  errno = 0;
  EXPECT_EQ(store.Write(reader, "x", 1), -1);
  EXPECT_EQ(errno, EBADF) << "a read-only descriptor";
  // A write-only descriptor cannot read either.
  EXPECT_EQ(store.Read(writer, two, 2), -1);
  WriteAll(writer, "ab");
  // The writer wrote "ab" from its own position 0, while the reader had already taken 2 bytes and
  // goes on at offset 2.
  EXPECT_EQ(ReadAll(reader), "23456789") << "the reader goes on where it was";

  // Past the end the gap is zero bytes; an appending descriptor always writes at the end.
  ASSERT_EQ(store.Seek(writer, 12, SEEK_SET), 12);
  // The file was 10 bytes long, so offsets 10 and 11 are filled with zero bytes.
  WriteAll(writer, "z");
  const int appender = store.Open("/f/data", O_WRONLY | O_APPEND, 0);
  ASSERT_EQ(store.Seek(appender, 0, SEEK_SET), 0);
  // The seek to 0 is ignored for the write, so "!" lands at offset 13 and the file is 14 bytes.
  WriteAll(appender, "!");
  EXPECT_EQ(store.Take("/f/data"), std::string("ab23456789\0\0z!", 14));

  ASSERT_EQ(store.Truncate(writer, 4), 0);
  EXPECT_EQ(store.Take("/f/data"), "ab23");
  // Truncate also needs a descriptor opened for writing.
  EXPECT_EQ(store.Truncate(reader, 0), -1) << "not opened for writing";

  for (const int fd : {reader, writer, appender}) EXPECT_EQ(store.Close(fd), 0);
  errno = 0;
  // A closed descriptor is unknown, so closing it twice fails.
  EXPECT_EQ(store.Close(reader), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(store.Read(reader, two, 1), -1);
}

TEST_F(PageFileStoreTest, RenameReplacesLinkNeverDoesAndUnlinkLeavesOpenFilesReadable) {
  store.Put("/f/keys.tpl", "old");
  store.Put("/f/.tmp", "new");
  const int oldReader = store.Open("/f/keys.tpl", O_RDONLY, 0);

  errno = 0;
  // LinkNoReplace refuses to touch an existing name, unlike Rename below.
  EXPECT_EQ(store.LinkNoReplace("/f/.tmp", "/f/keys.tpl"), -1);
  EXPECT_EQ(errno, EEXIST);
  ASSERT_EQ(store.LinkNoReplace("/f/.tmp", "/f/copy.tpl"), 0);
  ASSERT_EQ(store.Rename("/f/.tmp", "/f/keys.tpl"), 0);
  EXPECT_EQ(store.NamesIn("/f"), (std::vector<std::string>{"copy.tpl", "keys.tpl"}));
  EXPECT_EQ(store.Take("/f/keys.tpl"), "new");
  // oldReader is still at offset 0 of the replaced file, which no name reaches any more.
  EXPECT_EQ(ReadAll(oldReader), "old") << "the replaced file stays readable through its descriptor";

  // Two names of one file: a write through one is seen through the other.
  const int writer = store.Open("/f/copy.tpl", O_WRONLY | O_TRUNC, 0);
  WriteAll(writer, "both");
  EXPECT_EQ(store.Take("/f/keys.tpl"), "both");
  // Unlink removes only the one name, so the bytes stay reachable through keys.tpl.
  ASSERT_EQ(store.Unlink("/f/copy.tpl"), 0);
  EXPECT_EQ(store.Take("/f/keys.tpl"), "both");

  struct Failure {
    const char* name;
    // A std::function lets each case capture the fixture's store by reference.
    std::function<int()> call;
    int error;
  };
  const Failure failures[] = {
      {"rename of a missing file", [&] { return store.Rename("/f/none", "/f/x"); }, ENOENT},
      {"rename into a missing folder", [&] { return store.Rename("/f/keys.tpl", "/none/x"); }, ENOENT},
      {"rename onto a folder", [&] { return store.Rename("/f/keys.tpl", "/f"); }, EISDIR},
      {"unlink of a missing file", [&] { return store.Unlink("/f/none"); }, ENOENT},
      {"unlink of a folder", [&] { return store.Unlink("/f"); }, EISDIR},
      {"link of a missing file", [&] { return store.LinkNoReplace("/f/none", "/f/y"); }, ENOENT},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    errno = 0;
    EXPECT_EQ(failure.call(), -1);
    EXPECT_EQ(errno, failure.error);
  }
  EXPECT_EQ(store.Take("/f/keys.tpl"), "both") << "no failed call touched the file";
}

TEST_F(PageFileStoreTest, FoldersOpenForReadingOnlyAndSayWhereTheyAre) {
  ASSERT_EQ(store.MakeFolder("/f"), 0);
  errno = 0;
  EXPECT_EQ(store.MakeFolder("/f"), -1);
  EXPECT_EQ(errno, EEXIST);
  // MakeFolder makes no missing parents, unlike MakeFolders, so "/g" must exist first.
  EXPECT_EQ(store.MakeFolder("/g/h"), -1);
  EXPECT_EQ(errno, ENOENT);

  const int folder = store.Open("/f", O_RDONLY | O_DIRECTORY, 0);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(store.KindOf(folder), PageFileStore::Kind::Folder);
  EXPECT_EQ(store.FolderOfDescriptor(folder), "/f");
  // A folder has no size, so SizeOf gives nullopt rather than 0.
  EXPECT_EQ(store.SizeOf(folder), std::nullopt);
  char byte;
  EXPECT_EQ(store.Read(folder, &byte, 1), -1);
  EXPECT_EQ(errno, EISDIR);
  // A descriptor never handed out is reported as Missing instead of failing.
  EXPECT_EQ(store.KindOf(folder + 100), PageFileStore::Kind::Missing);
}

}  // namespace
}  // namespace zarvo
