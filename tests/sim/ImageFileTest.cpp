/*
 * Checks that a keyboard memory image loads from a file and saves to one inside a per-test
 * temporary folder. Loading must accept any file of at least 2048 bytes, keep only the first 2048
 * of them and put the path into the error text when it fails. Saving must replace an existing file
 * with exactly the image bytes and leave no other file in the folder. When the target folder is
 * missing, saving must fail and report the system's reason.
 */
#include "ImageFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace zarvo {
namespace {

class ImageFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> Files() const { return folder.Names(); }

  // Byte i holds i * 3 cut to 8 bits, so byte 2047 holds 6141 mod 256 = 253.
  void WriteBytes(const std::string& path, std::size_t count) {
    std::ofstream file(path, std::ios::binary);
    for (std::size_t i = 0; i < count; ++i) file.put(static_cast<char>(i * 3));
  }

  // Declared before directory, so the folder exists by the time directory copies its path.
  testing::TempFolder folder{"zarvo-image-file"};
  const std::string directory = folder.Path();
};

TEST_F(ImageFileTest, LoadTakesTheFirst2048BytesAndRefusesLess) {
  struct Case {
    std::size_t size;
    bool loads;
  };
  // One byte short of 2048, or empty, must be refused; longer files are cut to the first 2048
  // bytes.
  for (const Case c : {Case{2048, true}, Case{2100, true}, Case{2047, false}, Case{0, false}}) {
    SCOPED_TRACE(c.size);
    const std::string path = directory + "/image.bin";
    WriteBytes(path, c.size);
    std::string error;
    const auto image = LoadImageFile(path, error);
    ASSERT_EQ(image.has_value(), c.loads);
    if (c.loads) {
      EXPECT_EQ((*image)[2047], static_cast<std::uint8_t>(2047 * 3));
      EXPECT_TRUE(error.empty());
    } else {
      // On refusal, the error text must name the file that failed.
      EXPECT_NE(error.find(path), std::string::npos) << error;
    }
  }
  std::string error;
  EXPECT_FALSE(LoadImageFile(directory + "/missing.bin", error).has_value());
  EXPECT_NE(error.find("missing.bin"), std::string::npos) << error;
}

TEST_F(ImageFileTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
  KeyboardImage image{};
  // Byte i holds 255 minus i mod 256, which differs from the 5000-byte pattern written over it.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(255 - i % 256);
  const std::string path = directory + "/memory.bin";
  WriteBytes(path, 5000);  // an older, longer file
  std::string error;
  ASSERT_TRUE(SaveImageFile(path, image, error)) << error;
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string(image.begin(), image.end()));
  // Only memory.bin remains, so anything the save wrote along the way was removed or took that
  // name.
  EXPECT_EQ(Files(), std::vector<std::string>{"memory.bin"});
}

TEST_F(ImageFileTest, SaveIntoAMissingFolderFailsWithTheReason) {
  std::string error;
  EXPECT_FALSE(SaveImageFile(directory + "/no-such-folder/memory.bin", KeyboardImage{}, error));
  // The error must carry the system's text for the missing directory, and the failed save must
  // leave no file behind.
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace zarvo
