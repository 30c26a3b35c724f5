// The document's file code (the atomic writer, the template readers) on the page's backend, as the page's module
// runs it: what a save leaves behind is what the page takes out and hands to the user.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "AtomicFileWriter.h"
#include "BrowserSystemFiles.h"
#include "TemplateFile.h"

namespace zarvo {
namespace {

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  return bytes;
}

TEST(BrowserSystemFilesTest, ASaveLeavesExactlyTheNewBytesUnderTheNameAndANewVersion) {
  PageFileStore& files = ThePageFiles();
  ASSERT_TRUE(files.MakeFolders("/files/save-new"));
  const std::string target = "/files/save-new/keys.tpl";
  const std::string image = Pattern(2048);

  const WriteResult created = WriteFileAtomically(target, image);
  ASSERT_TRUE(created.Ok()) << DescribeWriteStep(created.failedStep) << " errno " << created.error;
  EXPECT_EQ(files.Take(target), image);
  EXPECT_EQ(files.NamesIn("/files/save-new"), std::vector<std::string>{"keys.tpl"}) << "no temporary file is left";

  // Saved over a file the user loaded: the page sees a newer version with the new bytes.
  const std::uint64_t loaded = files.Put(target, "what the picker gave");
  ASSERT_TRUE(WriteFileAtomically(target, image).Ok());
  EXPECT_GT(files.Version(target), loaded);
  EXPECT_EQ(files.Take(target), image);
  EXPECT_EQ(files.NamesIn("/files/save-new"), std::vector<std::string>{"keys.tpl"});
}

TEST(BrowserSystemFilesTest, ASaveThatCannotBeMadeFailsAndLeavesNothing) {
  PageFileStore& files = ThePageFiles();
  ASSERT_TRUE(files.MakeFolders("/files/save-refused/a folder"));
  for (const char* target : {"/files/save-refused/missing/keys.tpl", "/files/save-refused/a folder"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(WriteFileAtomically(target, Pattern(2048)).Ok());
  }
  EXPECT_TRUE(files.NamesIn("/files/save-refused").empty());
}

TEST(BrowserSystemFilesTest, TheTemplateReadersReadWhatThePagePutIn) {
  PageFileStore& files = ThePageFiles();
  const std::string image = Pattern(2048);
  files.Put("/files/read/keys.tpl", image + "tail");

  const TemplateFileRead read = ReadTemplateFile("/files/read/keys.tpl");
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(read.count, 2048u);
  EXPECT_EQ(read.size, 2052);
  EXPECT_EQ(std::string(read.image.begin(), read.image.end()), image);

  const TemplateFileRead folder = ReadTemplateFile("/files/read");
  EXPECT_EQ(folder.error, EISDIR);
  const TemplateFileRead missing = ReadTemplateFile("/files/read/none.tpl");
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ(missing.error, ENOENT);

  files.Put("/templates/TQ480.txt", "Key 1,A\r\n");
  const WholeFileRead text = ReadWholeRegularFile("/templates/TQ480.txt", 1024);
  EXPECT_EQ(text.outcome, WholeFileRead::Outcome::Read);
  EXPECT_EQ(text.bytes, "Key 1,A\r\n");
  EXPECT_EQ(ReadWholeRegularFile("/templates/TQ480.txt", 4).outcome, WholeFileRead::Outcome::TooLarge);
}

}  // namespace
}  // namespace zarvo
