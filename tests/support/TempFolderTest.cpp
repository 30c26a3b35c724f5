// The folder every C++ test makes its files in: a test that leaves something behind, or shares a folder with the
// test running beside it, fails or passes by chance.
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zarvo::testing {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0;
}

TEST(TempFolder, IsFreshAndGoesAwayWithItsContentEvenWhereItWasLocked) {
  std::string path;
  {
    TempFolder first, second;
    path = first.Path();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path, second.Path());
    EXPECT_TRUE(first.Names().empty());
    WriteBytes(first / "file", "bytes");
    EXPECT_EQ(ReadBytes(first / "file"), "bytes");
    fs::create_directories(first / "locked/inner");
    fs::permissions(first / "locked", fs::perms::none);
  }
  EXPECT_FALSE(Exists(path));
}

TEST(TempFolder, MadeFilesHoldTheirBytesAndAreListedByName) {
  TempFolder folder("zarvo-support");
  EXPECT_EQ(fs::path(folder.Path()).filename().string().rfind("zarvo-support-", 0), 0u);
  const std::string bytes("a\0b\n", 4);
  const std::string path = folder.MakeFile("b.bin", bytes);
  EXPECT_EQ(path, folder.Path() + "/b.bin");
  EXPECT_EQ(ReadBytes(path), bytes);
  EXPECT_EQ(ReadBytes(folder.MakeFile("a.txt")), "");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.txt", "b.bin"}));
}

}  // namespace
}  // namespace zarvo::testing
