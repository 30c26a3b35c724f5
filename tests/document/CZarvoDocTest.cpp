// The template document's own operations: new template, template files, model change.
#include "CZarvoDoc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "DocumentFixture.h"
#include "KeyCodec.h"

namespace zarvo {
namespace {

using testing::DocumentFixture;
using testing::ReadBytes;
using testing::WriteBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The bytes ResetImage gives a fresh image of model, as a string that can be compared with file
// contents or doc.image.
std::string FreshImageBytes(std::int32_t model) {
  KeyboardImage image{};
  ResetImage(image, model);
  return {image.begin(), image.end()};
}

// Collects every message CheckImage reports, so a test can assert that there were none.
class RecordingReporter final : public MessageReporter {
 public:
  void Report(std::string_view message) override { messages.emplace_back(message); }
  std::vector<std::string> messages;
};

class CZarvoDocTest : public DocumentFixture {};

TEST_F(CZarvoDocTest, FirstStartWithoutProfileValueIsATQ480Template) {
  // A profile with no stored model code makes the document start on TQ480 with its 124 keys.
  MemoryProfileSettings empty;
  CZarvoDoc doc(empty, ui, folder.Path());
  EXPECT_EQ(doc.ModelCode(), kModelTQ480);
  doc.OnNewDocument();
  EXPECT_EQ(doc.Title(), "Template : TQ480");
  EXPECT_EQ(doc.KeyCount(), 124);
  EXPECT_EQ(doc.StartDirectory(), folder.Path());
}

TEST_F(CZarvoDocTest, NewTemplateIsEmptyBlankDefinedAndUntied) {
  profile.WriteModelCode(kModelMV110);
  CZarvoDoc& doc = NewDoc();
  // Marks are indexed by key number minus one, so key 1 is index 0.
  for (int key = 1; key <= kKeyNumberCount; ++key) {
    SCOPED_TRACE(key);
    EXPECT_EQ(TextOf(key), "");
    EXPECT_EQ(doc.blankMarks[key - 1], 1);
    EXPECT_EQ(doc.definedMarks[key - 1], 1);
  }
  EXPECT_EQ(doc.image, [] { KeyboardImage i{}; ResetImage(i, kModelMV110); return i; }());
  EXPECT_EQ(doc.Title(), "Template : MV110");
  EXPECT_EQ(doc.KeyCount(), 17);
  EXPECT_FALSE(doc.MagneticReader());
  EXPECT_EQ(doc.keyNames[0], "K01");
  // MV110 has 17 keys, at indices 0 to 16, so the name at index 17 is empty.
  EXPECT_EQ(doc.keyNames[17], "");
  EXPECT_TRUE(doc.PathName().empty());
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(CZarvoDocTest, AnUnknownModelCodeUsesTheTQ480TablesAndKeepsTheCode) {
  // 1999 is no known model: the code is kept and stored as it is, but the key count, title, reader
  // flag and text template name come from TQ480.
  profile.WriteModelCode(1999);
  CZarvoDoc& doc = NewDoc();
  EXPECT_EQ(doc.ModelCode(), 1999);
  EXPECT_EQ(doc.KeyCount(), 124);
  EXPECT_EQ(doc.Title(), "Template : TQ480");
  EXPECT_TRUE(doc.MagneticReader());
  EXPECT_EQ(doc.image[kFirstFeatureByte], 0xE0);  // an unknown code gets the fresh bytes of the MV models
  EXPECT_EQ(doc.DefaultTextTemplatePath(), folder / "TQ480.txt");
}

struct LoadCase {
  const char* description;
  std::size_t size;
  LoadResult expected;
};

TEST_F(CZarvoDocTest, LoadingTakesTheFirst2048BytesAndRefusesShortFiles) {
  const std::string valid = ImageWithKey1("AB[CR]");
  // resize pads with 0x7f up to 4096 bytes, which must be ignored because the loaded image equals
  // valid, or cuts the file short, which is refused as WrongFormat.
  const std::vector<LoadCase> cases = {
      {"exactly 2048 bytes", 2048, LoadResult::Loaded},
      {"4096 bytes: only the first 2048 count", 4096, LoadResult::Loaded},
      {"1 byte", 1, LoadResult::WrongFormat},
      {"2047 bytes", 2047, LoadResult::WrongFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    CZarvoDoc& doc = NewDoc();
    // Key 2 is edited and the flag set before each load, to show that both a successful and a
    // refused load clear them.
    TextOf(2) = "edited";
    doc.SetModifiedFlag();
    // The record is cleared so that the messages checked come only from this load.
    ui.ClearRecord();
    std::string bytes = valid;
    bytes.resize(c.size, '\x7f');
    const std::string path = folder / "load.tpl";
    WriteBytes(path, bytes);

    EXPECT_EQ(doc.OnOpenDocument(path), c.expected);

    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(TextOf(2), "");
    if (c.expected == LoadResult::Loaded) {
      EXPECT_THAT(ui.Messages(), IsEmpty());
      EXPECT_EQ(TextOf(1), "AB[CR]");
      EXPECT_EQ(doc.Title(), "load.tpl");
      EXPECT_EQ(doc.PathName(), path);
      EXPECT_EQ(std::string(doc.image.begin(), doc.image.end()), valid);
    } else {
      EXPECT_THAT(ui.Messages(), ElementsAre("Unexpected file format."));
      EXPECT_EQ(ui.Shown()[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(ui.Shown()[0].caption, "Zarvo");
      EXPECT_EQ(TextOf(1), "");
      // A refused format resets the document to a fresh untitled template of the selected model
      // rather than keeping the old contents.
      EXPECT_EQ(doc.Title(), "Template : TQ480");
      EXPECT_TRUE(doc.PathName().empty());
      EXPECT_EQ(std::string(doc.image.begin(), doc.image.end()), FreshImageBytes(kModelTQ480));
    }
  }
}

TEST_F(CZarvoDocTest, AnEmptyFileLeavesTheTemplateAsItWasTiedToTheFile) {
  CZarvoDoc& doc = NewDoc();
  TextOf(7) = "kept";
  doc.SetModifiedFlag();
  const KeyboardImage before = doc.image;
  WriteBytes(folder / "empty.tpl", "");

  // An empty file keeps the texts and image but ties the document to the file and clears the
  // modified flag.
  EXPECT_EQ(doc.OnOpenDocument(folder / "empty.tpl"), LoadResult::EmptyFile);

  EXPECT_THAT(ui.Messages(), IsEmpty());
  EXPECT_EQ(TextOf(7), "kept");
  EXPECT_EQ(doc.image, before);
  EXPECT_EQ(doc.PathName(), folder / "empty.tpl");
  EXPECT_EQ(doc.Title(), "empty.tpl");
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(CZarvoDocTest, ACorruptedFileWarnsAndStillOpens) {
  CZarvoDoc& doc = NewDoc();
  // 2048 zero bytes have the right size, so they load, but CheckImage's corruption message is
  // shown and every key text is empty.
  WriteBytes(folder / "zeros.tpl", std::string(2048, '\0'));
  EXPECT_EQ(doc.OnOpenDocument(folder / "zeros.tpl"), LoadResult::Loaded);
  EXPECT_THAT(ui.Messages(), ElementsAre(std::string(kCorruptedImageMessage)));
  for (int key = 1; key <= kKeyNumberCount; ++key) EXPECT_EQ(TextOf(key), "");
  EXPECT_EQ(doc.Title(), "zeros.tpl");
}

TEST_F(CZarvoDocTest, LoadingSetsBlankAndDefinedMarksFromTheTexts) {
  CZarvoDoc& doc = NewDoc();
  // The marks are cleared first so that the values read afterwards can only have come from
  // loading.
  doc.definedMarks.fill(0);
  doc.blankMarks.fill(0);
  WriteBytes(folder / "one.tpl", ImageWithKey1("[F1]"));
  ASSERT_EQ(doc.OnOpenDocument(folder / "one.tpl"), LoadResult::Loaded);
  EXPECT_EQ(doc.blankMarks[0], 0);
  EXPECT_EQ(doc.definedMarks[0], 1);
  EXPECT_EQ(doc.blankMarks[1], 1);
  EXPECT_EQ(doc.definedMarks[1], 0);  // an empty key keeps its defined mark
}

TEST_F(CZarvoDocTest, LoadingKeepsTheSelectedModel) {
  profile.WriteModelCode(kModelMV150);
  CZarvoDoc& doc = NewDoc();
  WriteBytes(folder / "tq.tpl", ImageWithKey1("x", kModelTQ480));
  // The file was made for TQ480, yet MV150 with its 67 keys stays selected, so loading never
  // changes the model.
  ASSERT_EQ(doc.OnOpenDocument(folder / "tq.tpl"), LoadResult::Loaded);
  EXPECT_EQ(doc.ModelCode(), kModelMV150);
  EXPECT_EQ(doc.KeyCount(), 67);
}

TEST_F(CZarvoDocTest, FilesThatCannotBeOpenedOrReadAreReportedAndChangeNothing) {
  CZarvoDoc& doc = NewDoc();
  TextOf(1) = "mine";
  doc.SetModifiedFlag();
  // A folder opens but cannot be read, hence CannotRead. The FIFO and /dev/zero are refused before
  // reading because they are not regular files.
  std::filesystem::create_directory(folder / "a-folder");
  // A FIFO would hold the open until someone writes to it, and a device like /dev/zero gives bytes without end.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  struct {
    std::string path;
    LoadResult expected;
    std::string messageStart;
  } cases[] = {
      {folder / "missing.tpl", LoadResult::CannotOpen, "Unable to open the template file \"" + folder / "missing.tpl"},
      {folder / "a-folder", LoadResult::CannotRead, "Unable to read the template file \"" + folder / "a-folder"},
      {folder / "fifo", LoadResult::CannotOpen,
       "Unable to open the template file \"" + folder / "fifo" + "\": it is not a regular file."},
      {"/dev/zero", LoadResult::CannotOpen, "Unable to open the template file \"/dev/zero\": it is not a regular file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ui.ClearRecord();
    EXPECT_EQ(doc.OnOpenDocument(c.path), c.expected);
    ASSERT_EQ(ui.Messages().size(), 1u);
    // rfind(prefix, 0) == 0 checks only that the message starts with messageStart; whatever
    // follows is not checked.
    EXPECT_EQ(ui.Messages()[0].rfind(c.messageStart, 0), 0u) << ui.Messages()[0];
    EXPECT_EQ(TextOf(1), "mine");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.PathName().empty());
    EXPECT_EQ(doc.Title(), "Template : TQ480");
  }
}

TEST_F(CZarvoDocTest, SaveRightAfterNewWritesTheRebuiltFreshImage) {
  CZarvoDoc& doc = NewDoc();
  const std::string path = folder / "new.tpl";
  ASSERT_EQ(doc.OnSaveDocument(path), SaveResult::Saved);
  const std::string saved = ReadBytes(path);
  ASSERT_EQ(saved.size(), 2048u);
  std::string expected = FreshImageBytes(kModelTQ480);
  // A saved fresh image differs from ResetImage only in these ten bytes written at
  // kContentIndexBegin; every other byte must match.
  const std::uint8_t index[] = {32, 0, 64, 0, 96, 0, 128, 0, 160, 0};
  for (std::size_t i = 0; i < sizeof index; ++i) expected[kContentIndexBegin + i] = static_cast<char>(index[i]);
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(doc.Title(), "new.tpl");
  EXPECT_EQ(doc.PathName(), path);
}

TEST_F(CZarvoDocTest, SaveWithAnInvalidKeyTextWritesNothingAndKeepsTheFlag) {
  CZarvoDoc& doc = NewDoc();
  const std::string path = folder / "kept.tpl";
  WriteBytes(path, "old contents");
  // "[CR][F1]" is refused as a key text. Saving then writes nothing, neither over the old file nor
  // a new one, and leaves the image, the modified flag and the title unchanged.
  TextOf(5) = "[CR][F1]";
  doc.SetModifiedFlag();
  const KeyboardImage imageBefore = doc.image;

  EXPECT_EQ(doc.OnSaveDocument(path), SaveResult::InvalidKeyText);
  EXPECT_EQ(doc.OnSaveDocument(folder / "never.tpl"), SaveResult::InvalidKeyText);

  EXPECT_THAT(ui.Messages(), ElementsAre("Wrong function word or scan code word!!",
                                         "Wrong function word or scan code word!!"));
  EXPECT_EQ(ReadBytes(path), "old contents");
  EXPECT_FALSE(std::filesystem::exists(folder / "never.tpl"));
  EXPECT_EQ(doc.image, imageBefore);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.Title(), "Template : TQ480");
}

TEST_F(CZarvoDocTest, SaveThenLoadGivesBackTheKeyTexts) {
  CZarvoDoc& doc = NewDoc();
  // Keys 1, 57 and 161 are read back by a new document from the saved file.
  TextOf(1) = "AB[CR]";
  TextOf(57) = "[F1][Delay5][F2]";
  TextOf(161) = "[ShiftLevel3]";
  ASSERT_EQ(doc.OnSaveDocument(folder / "t.tpl"), SaveResult::Saved);
  EXPECT_EQ(TextOf(122), "[ShiftLevel3]");  // the TQ480 key lock pair is rebuilt on saving
  NewDoc();
  ASSERT_EQ(Doc().OnOpenDocument(folder / "t.tpl"), LoadResult::Loaded);
  EXPECT_EQ(TextOf(1), "AB[CR]");
  EXPECT_EQ(TextOf(57), "[F1][Delay5][F2]");
  EXPECT_EQ(TextOf(161), "[ShiftLevel3]");
}

TEST_F(CZarvoDocTest, ChangeModelClearsTheTemplateStoresTheCodeAndKeepsTheFileTie) {
  CZarvoDoc& doc = NewDoc();
  WriteBytes(folder / "a.tpl", ImageWithKey1("abc"));
  ASSERT_EQ(doc.OnOpenDocument(folder / "a.tpl"), LoadResult::Loaded);
  doc.SetModifiedFlag();
  // The marks are zeroed so that ChangeModel's reset to 1 is visible, here at index 100.
  doc.blankMarks.fill(0);
  doc.definedMarks.fill(0);

  // ChangeModel stores the code in the profile, resets to a fresh MV110 image and marks the
  // document modified. It keeps the path and shows no message.
  EXPECT_TRUE(doc.ChangeModel(kModelMV110));

  EXPECT_EQ(profile.Stored(), kModelMV110);
  EXPECT_EQ(doc.ModelCode(), kModelMV110);
  EXPECT_EQ(doc.Title(), "Template : MV110");
  EXPECT_EQ(doc.KeyCount(), 17);
  EXPECT_FALSE(doc.MagneticReader());
  EXPECT_EQ(TextOf(1), "");
  EXPECT_EQ(doc.image, [] { KeyboardImage i{}; ResetImage(i, kModelMV110); return i; }());
  EXPECT_EQ(doc.blankMarks[100], 1);
  EXPECT_EQ(doc.definedMarks[100], 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.PathName(), folder / "a.tpl");
  EXPECT_THAT(ui.Shown(), IsEmpty());

  // After a model change Save writes the new template to the file that was open, without asking.
  ASSERT_TRUE(doc.OnFileSave());
  // The two bytes from kFirstFeatureByte must be the new model's, so Save wrote the reset image
  // rather than the loaded file.
  EXPECT_EQ(ReadBytes(folder / "a.tpl").substr(kFirstFeatureByte, 2), "\xe0\x9e");
  EXPECT_THAT(ui.Shown(), IsEmpty());
}

TEST_F(CZarvoDocTest, TheStoredModelSurvivesANewDocumentObject) {
  // ChangeModel writes the code to the shared profile, so a second document built on it starts as
  // MV110.
  NewDoc().ChangeModel(kModelMV110);
  CZarvoDoc again(profile, ui, folder.Path());
  again.OnNewDocument();
  EXPECT_EQ(again.Title(), "Template : MV110");
}

TEST_F(CZarvoDocTest, ListPositionsMapToTheModelsKeyNumbers) {
  CZarvoDoc& doc = NewDoc();
  // Position 123 is the last of TQ480's 124 list positions and maps to key 161; positions outside
  // 0 to 123, such as 124 or -1, give 0.
  EXPECT_EQ(doc.KeyNumberAt(123), 161);  // the TQ480 key lock
  EXPECT_EQ(doc.KeyNumberAt(124), 0);
  EXPECT_EQ(doc.KeyNumberAt(-1), 0);
  EXPECT_EQ(doc.Neighbour(kLeft, 0), 119);
  EXPECT_EQ(doc.SpaceLeft(), 1792);
  // "[Mute]" takes 3 bytes of space: 1792 drops to 1789, and key 3's blank mark at index 2 becomes
  // 0.
  TextOf(3) = "[Mute]";
  EXPECT_EQ(doc.SpaceLeft(), 1789);
  EXPECT_EQ(doc.blankMarks[2], 0);
}

TEST_F(CZarvoDocTest, StartUpWithAFileAppliesTheModelFirst) {
  // The stored TQ230 model, with its 134 keys and first key name "`", is applied before the file
  // is loaded, and the title becomes the file's name.
  profile.WriteModelCode(kModelTQ230);
  WriteBytes(folder / "start.tpl", ImageWithKey1("go"));
  ASSERT_TRUE(Doc().StartUp(folder / "start.tpl"));
  EXPECT_EQ(Doc().KeyCount(), 134);
  EXPECT_EQ(Doc().keyNames[0], "`");
  EXPECT_EQ(Doc().Title(), "start.tpl");
  EXPECT_EQ(TextOf(1), "go");
}

TEST_F(CZarvoDocTest, StartUpFailsOnAFileThatIsNoTemplate) {
  WriteBytes(folder / "short.tpl", "abc");
  // StartUp fails on a short file or a missing one, while an empty path succeeds and leaves a new
  // untitled template of the stored model.
  EXPECT_FALSE(Doc().StartUp(folder / "short.tpl"));
  EXPECT_FALSE(Doc().StartUp(folder / "missing.tpl"));
  EXPECT_TRUE(Doc().StartUp(""));
  EXPECT_EQ(Doc().Title(), "Template : TQ480");
}

TEST_F(CZarvoDocTest, StartUpWithAnEmptyFileKeepsAUsableImage) {
  WriteBytes(folder / "empty.tpl", "");
  // The empty file opens while the document keeps its fresh image, and CheckImage accepts that
  // image without a message.
  ASSERT_TRUE(Doc().StartUp(folder / "empty.tpl"));
  RecordingReporter reporter;
  EXPECT_TRUE(CheckImage(Doc().image, reporter));
  EXPECT_THAT(reporter.messages, IsEmpty());
}

}  // namespace
}  // namespace zarvo
