// Import Text Data, Export Text Data and Load Default on the template document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "CZarvoDoc.h"
#include "DocumentFixture.h"

namespace zarvo {
namespace {

using testing::DocumentFixture;
using testing::ReadBytes;
using testing::ShownItem;
using testing::WriteBytes;
using Call = testing::FaultInjectingFileOperations::Call;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts its own document from the fixture's profile, folder and fault-injecting file
// operations.
class TextTemplateCommandsTest : public DocumentFixture {
 protected:
  // Every key text a user may type, with the bytes the format must carry: escapes, commas, backslashes, 0x80..0xFE.
  void FillTrickyTexts(CZarvoDoc& doc) {
    for (int position = 0; position < doc.KeyCount(); ++position) {
      std::string text;
      // Positions cycle through four kinds of text, so every model's key count covers each kind
      // many times.
      switch (position % 4) {
        case 0: text = "a,b\\c"; break;
        case 1: text = "[[x]],,\\\\[CR][Delay5]"; break;
        case 2: text = "[F1][Delay250][PrintScreen]"; break;
        case 3:
          // Bytes run from 0x80 plus position mod 32 up to 0xFE in steps of 3. For position 7 that
          // is 0x87, 0x8A, and so on up to 0xFC.
          for (int byte = 0x80 + position % 32; byte <= 0xFE; byte += 3) text.push_back(static_cast<char>(byte));
          break;
      }
      // Texts are indexed by key number minus one and names by position, so both indexings get
      // exercised.
      doc.keyTexts[doc.KeyNumberAt(position) - 1] = text;
      // Names also carry a comma, a backslash and a byte above 0x7F, which the export must escape
      // or pass through.
      doc.keyNames[position] = "n," + std::to_string(position) + "\\\xe9";
    }
  }
};

TEST_F(TextTemplateCommandsTest, ExportThenImportGivesBackEveryNameAndText) {
  for (const auto& model : AllModels()) {
    SCOPED_TRACE(model.name);
    // The model code is written before the document is built, so each new document takes that
    // model.
    profile.WriteModelCode(model.code);
    CZarvoDoc doc(profile, ui, folder.Path(), files);
    doc.OnNewDocument();
    FillTrickyTexts(doc);
    const KeyTexts texts = doc.keyTexts;
    const KeyNames names = doc.keyNames;
    const std::string path = folder / "round.txt";
    ASSERT_TRUE(doc.WriteTextTemplate(path));

    // OnNewDocument clears the template, so the comparisons below see only what the import put
    // back.
    doc.OnNewDocument();
    ASSERT_EQ(doc.ReadTextTemplate(path), TextTemplateReadResult::Read);
    EXPECT_EQ(doc.keyTexts, texts);
    EXPECT_EQ(doc.keyNames, names);
    EXPECT_THAT(ui.Messages(), IsEmpty());
  }
}

TEST_F(TextTemplateCommandsTest, ExportWritesEscapedRowsWithCrLf) {
  CZarvoDoc& doc = NewDoc();
  TextOf(doc.KeyNumberAt(0)) = "a,b\\c";
  ASSERT_TRUE(doc.WriteTextTemplate(folder / "out.txt"));
  const std::string file = ReadBytes(folder / "out.txt");
  // Each row is the name, a comma, then the text with its comma and backslash escaped by a
  // backslash, ending in CR LF. The second row has name 1 and an empty text.
  EXPECT_EQ(file.substr(0, 15), "`,a\\,b\\\\c\r\n1,\r\n");
  // One line feed per key row: 124 for the default model.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 124);
}

TEST_F(TextTemplateCommandsTest, ImportAndExportSetTheTitleAndNothingElse) {
  CZarvoDoc& doc = NewDoc();
  WriteBytes(folder / "tied.tpl", ImageWithKey1("x"));
  ASSERT_EQ(doc.OnOpenDocument(folder / "tied.tpl"), LoadResult::Loaded);
  // The image and the defined marks are copied so the test can show the text commands leave them
  // untouched.
  const KeyboardImage image = doc.image;
  const KeyMarks defined = doc.definedMarks;

  ui.ChooseFile(folder / "mykeys.txt");
  doc.OnExportTextData();
  EXPECT_EQ(doc.Title(), "mykeys.txt : TQ480");
  ASSERT_EQ(ui.Shown().size(), 1u);
  const TextTemplateDialogRequest& exportDialog = ui.Shown()[0].textDialog;
  EXPECT_EQ(exportDialog.title, "Text File Template Import/Export");
  EXPECT_EQ(exportDialog.initialFileName, "*.txt");
  EXPECT_EQ(exportDialog.filter, "Text file template(*.txt)");
  EXPECT_EQ(exportDialog.okButtonText, "Export");
  EXPECT_EQ(exportDialog.direction, TextTemplateDirection::Export);
  // For a dialog that takes a name rather than a pattern: the template's own name with the text extension.
  EXPECT_EQ(exportDialog.proposedName, "tied.txt");

  // TextOf changes the text without setting the flag, so the import must bring back "x" and leave
  // the flag clear.
  TextOf(1) = "changed";
  ui.ChooseFile(folder / "mykeys.txt");
  doc.OnImportTextData();
  EXPECT_EQ(ui.Shown().at(1).textDialog.okButtonText, "Import");
  EXPECT_EQ(TextOf(1), "x");
  EXPECT_EQ(doc.Title(), "mykeys.txt : TQ480");
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.PathName(), folder / "tied.tpl");
  EXPECT_EQ(doc.image, image);
  EXPECT_EQ(doc.definedMarks, defined);
}

TEST_F(TextTemplateCommandsTest, CancellingTheDialogChangesNothing) {
  CZarvoDoc& doc = NewDoc();
  // One cancelled choice is queued for each of the two dialogs that follow.
  ui.ChooseFile(std::nullopt).ChooseFile(std::nullopt);
  doc.OnImportTextData();
  doc.OnExportTextData();
  EXPECT_EQ(doc.Title(), "Template : TQ480");
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(TextTemplateCommandsTest, RowCountsOtherThanTheKeyCountAreReportedAfterApplyingWhatFits) {
  CZarvoDoc& doc = NewDoc();
  const int firstKey = doc.KeyNumberAt(0);
  const int lastKey = doc.KeyNumberAt(doc.KeyCount() - 1);
  // Key texts t0 to t123 follow position order, so the first and last rows are easy to recognise
  // after an import.
  for (int position = 0; position < doc.KeyCount(); ++position)
    doc.keyTexts[doc.KeyNumberAt(position) - 1] = "t" + std::to_string(position);
  ASSERT_TRUE(doc.WriteTextTemplate(folder / "all.txt"));
  const std::string exported = ReadBytes(folder / "all.txt");

  struct Case {
    const char* description;
    std::string file;
    bool rowCountRight;
    std::string firstText;
    std::string lastText;
  } cases[] = {
      {"as exported", exported, true, "t0", "t123"},
      {"one row more", exported + "extra,[F1]\r\n", false, "t0", "t123"},
      {"last row without line break", exported.substr(0, exported.size() - 2), false, "t0", "old"},
      {"empty file", "", false, "old", "old"},
      {"a row F1 without comma", "F1\r\n", false, "", "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // Filling every text with "old" shows which keys a case's import actually wrote.
    doc.keyTexts.fill("old");
    ui.ClearRecord();
    WriteBytes(folder / "in.txt", c.file);
    const TextTemplateReadResult result = doc.ReadTextTemplate(folder / "in.txt");
    EXPECT_EQ(result, c.rowCountRight ? TextTemplateReadResult::Read : TextTemplateReadResult::WrongRowCount);
    if (c.rowCountRight) {
      EXPECT_THAT(ui.Messages(), IsEmpty());
    } else {
      EXPECT_THAT(ui.Messages(), ElementsAre("The number of rows in the text file is wrong\n"));
    }
    EXPECT_EQ(TextOf(firstKey), c.firstText);
    EXPECT_EQ(TextOf(lastKey), c.lastText);
  }
  // The name here comes from the last case's single row "F1".
  EXPECT_EQ(doc.keyNames[0], "F1");
}

TEST_F(TextTemplateCommandsTest, ALineFeedInAKeyTextSplitsItsRow) {
  CZarvoDoc& doc = NewDoc();
  // A raw line feed is exported unescaped, so the import sees it as a row end. The first key gets
  // "two", and "lines" becomes the second key's name.
  TextOf(doc.KeyNumberAt(0)) = "two\nlines";
  ASSERT_TRUE(doc.WriteTextTemplate(folder / "split.txt"));
  EXPECT_EQ(doc.ReadTextTemplate(folder / "split.txt"), TextTemplateReadResult::WrongRowCount);
  EXPECT_EQ(TextOf(doc.KeyNumberAt(0)), "two");
  EXPECT_EQ(doc.keyNames[1], "lines");
}

TEST_F(TextTemplateCommandsTest, AMissingFileIsReportedWithItsPathAndErrorNumber) {
  // A folder opens like a file on this system and fails only when read; it must not pass as an empty text template.
  std::filesystem::create_directory(folder / "a folder.txt");
  const struct {
    std::string name;
    int error;
  } cases[] = {{"absent.txt", ENOENT}, {"a folder.txt", EISDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CZarvoDoc& doc = NewDoc();
    ui.ClearRecord();
    TextOf(1) = "kept";
    ui.ChooseFile(folder / c.name);
    doc.OnImportTextData();
    // The message carries the errno value: ENOENT for the absent file, EISDIR for the folder.
    EXPECT_THAT(ui.Messages(), ElementsAre("The text file: <" + folder / c.name +
                                           "> is NOT in the directory !! Error code = " + std::to_string(c.error)));
    EXPECT_EQ(TextOf(1), "kept");
    // The title names the chosen file even though reading it failed.
    EXPECT_EQ(doc.Title(), c.name + " : TQ480");
  }
}

TEST_F(TextTemplateCommandsTest, OnlyARegularFileOfAtMost1MiBIsRead) {
  // A FIFO would hold the import until someone writes to it; /dev/zero is NUL bytes without end, which the reader
  // skips, so it would never finish. NUL padding keeps the rows of a text template as they are.
  ASSERT_EQ(::mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
  const std::string rows = "K1,one\r\n";
  // The file is exactly 1048576 bytes, one row followed by NUL padding; over.txt is one byte
  // longer.
  WriteBytes(folder / "1MiB.txt", rows + std::string(1024 * 1024 - rows.size(), '\0'));
  WriteBytes(folder / "over.txt", rows + std::string(1024 * 1024 + 1 - rows.size(), '\0'));
  const struct {
    std::string path;
    const char* message;  // empty: read
  } cases[] = {
      {folder / "fifo.txt", "> is not a regular file !!"},
      {"/dev/zero", "> is not a regular file !!"},
      {folder / "1MiB.txt", ""},
      {folder / "over.txt", "> is larger than 1 MiB: it is not a text template !!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CZarvoDoc& doc = NewDoc();
    ui.ClearRecord();
    TextOf(doc.KeyNumberAt(0)) = "kept";
    const TextTemplateReadResult read = doc.ReadTextTemplate(c.path);
    // An empty message marks the case that must be read. Its single row gives the wrong row count
    // but still sets the first key to "one".
    if (*c.message == '\0') {
      EXPECT_EQ(read, TextTemplateReadResult::WrongRowCount);
      EXPECT_EQ(TextOf(doc.KeyNumberAt(0)), "one");
    } else {
      EXPECT_EQ(read, TextTemplateReadResult::CannotOpen);
      EXPECT_THAT(ui.Messages(), ElementsAre("The text file: <" + c.path + c.message));
      EXPECT_EQ(TextOf(doc.KeyNumberAt(0)), "kept");
    }
  }
}

TEST_F(TextTemplateCommandsTest, ExportFailuresAreReportedWithTheErrorNumberAndKeepThePreviousFile) {
  CZarvoDoc& doc = NewDoc();
  const std::string previous = folder / "previous.txt";
  const std::string previousText = "K24,kept\r\n";
  struct {
    const char* name;
    std::string path;
    std::optional<Call> fault;
    int error;
    // bytesAccepted is how many bytes the faulty call takes before failing with the case's error.
    std::size_t bytesAccepted;
  } cases[] = {
      {"missing folder", folder / "no-folder/out.txt", std::nullopt, ENOENT, 0},
      {"a folder", folder / "sub", std::nullopt, EISDIR, 0},
      // A full disk shows only when the data is written: it must not pass as an export, nor cost the old file.
      {"disk full at once", previous, Call::Write, ENOSPC, 0},
      {"disk full midway", previous, Call::Write, ENOSPC, 100},
      {"flush fails", previous, Call::Sync, EIO, 0},
      {"read-only file", previous, Call::OpenExisting, EACCES, 0},
  };
  std::filesystem::create_directory(folder / "sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // previous.txt is rewritten and the faults reset before each case, so every case starts from
    // the same file.
    WriteBytes(previous, previousText);
    files.Reset();
    if (c.fault) files.FailOn(*c.fault, c.error, c.bytesAccepted);
    ui.ClearRecord();
    ui.ChooseFile(c.path);
    doc.OnExportTextData();
    EXPECT_THAT(ui.Messages(), ElementsAre("The text file: <" + c.path + "> can't be written !! Error code = " +
                                           std::to_string(c.error)));
    // The title takes the chosen file's name even when the export fails.
    EXPECT_EQ(doc.Title(), std::filesystem::path(c.path).filename().string() + " : TQ480");
    // Whatever the failure, the previous content must survive unchanged.
    EXPECT_EQ(ReadBytes(previous), previousText);
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"previous.txt", "sub"}));  // no temporary file left
  }
}

TEST_F(TextTemplateCommandsTest, ExportToALongNameOrIntoAFolderThatRefusesNewFiles) {
  CZarvoDoc& doc = NewDoc();
  TextOf(121) = "exported";
  // The file name is 246 't' characters plus ".txt", 250 characters in all.
  const std::string longName = folder / (std::string(246, 't') + ".txt");  // 250 characters
  ASSERT_TRUE(doc.WriteTextTemplate(longName));
  EXPECT_THAT(ReadBytes(longName), ::testing::HasSubstr("K24,exported\r\n"));

  const std::string shared = folder / "shared.txt";
  WriteBytes(shared, std::string(20000, 'o'));  // longer than the export: cut to its length
  // With new files refused, the export rewrites shared.txt in place and truncates its 20000 bytes
  // to the export's length.
  files.FailOn(Call::OpenNew, EACCES);
  ASSERT_TRUE(doc.WriteTextTemplate(shared));
  EXPECT_EQ(ReadBytes(shared), ReadBytes(longName));

  // AlsoFailOn adds a write failure after 10 bytes on top of the refused new file. The in-place
  // rewrite then fails, and its message adds that the file may be damaged.
  files.AlsoFailOn(Call::Write, ENOSPC, 10);
  EXPECT_FALSE(doc.WriteTextTemplate(shared));
  EXPECT_THAT(ui.Messages(), ElementsAre("The text file: <" + shared + "> can't be written !! Error code = " +
                                         std::to_string(ENOSPC) +
                                         "\nThe file was being rewritten in place and may now be damaged."));
  // Only the long-named file and shared.txt remain; no temporary file is left.
  EXPECT_EQ(folder.Names().size(), 2u);
}

TEST_F(TextTemplateCommandsTest, LoadDefaultReadsTheModelsFileFromTheStartDirectory) {
  // The model is stored before NewDoc builds the document, so Load Default looks for MV110.txt.
  profile.WriteModelCode(kModelMV110);
  CZarvoDoc& doc = NewDoc();
  std::string file;
  // Seventeen rows, K0 to K16, one for each MV110 key.
  for (int position = 0; position < 17; ++position) file += "K" + std::to_string(position) + ",v\r\n";
  WriteBytes(folder / "MV110.txt", file);

  // The start directory counts, not the current directory at that moment.
  const auto previous = std::filesystem::current_path();
  // The working directory is moved to "/" for the call and restored afterwards, so the file can
  // only be found through the start directory given to the document.
  std::filesystem::current_path("/");
  doc.OnLoadDefault();
  std::filesystem::current_path(previous);

  EXPECT_THAT(ui.Messages(), IsEmpty());
  EXPECT_EQ(doc.Title(), "MV110.txt : MV110");
  EXPECT_EQ(doc.keyNames[16], "K16");
  EXPECT_EQ(TextOf(doc.KeyNumberAt(16)), "v");
  // A freshly loaded default leaves the template unmodified.
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(TextTemplateCommandsTest, LoadDefaultWithoutTheFileShowsItsFullPath) {
  const struct {
    std::int32_t modelCode;
    const char* fileName;
    const char* modelName;
  } cases[] = {
      {2013, "TQ480.txt", "TQ480"}, {2014, "TQ210.txt", "TQ210"}, {2015, "TQ230.txt", "TQ230"},
      {2016, "MV150.txt", "MV150"}, {2017, "MV110.txt", "MV110"}, {2018, "MV130.txt", "MV130"},
      {1999, "TQ480.txt", "TQ480"},  // a code of no model reads the TQ480 template
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modelCode);
    profile.WriteModelCode(c.modelCode);
    CZarvoDoc doc(profile, ui, folder.Path(), files);
    doc.OnNewDocument();
    doc.keyTexts[doc.KeyNumberAt(0) - 1] = "kept";
    ui.ClearRecord();

    doc.OnLoadDefault();

    EXPECT_THAT(ui.Messages(), ElementsAre("The text file: <" + folder / c.fileName +
                                           "> is NOT in the directory !! Error code = " + std::to_string(ENOENT)));
    EXPECT_EQ(doc.Title(), std::string(c.fileName) + " : " + c.modelName);
    // The failed load keeps the existing text and still sets the title from the file and model
    // names.
    EXPECT_EQ(doc.keyTexts[doc.KeyNumberAt(0) - 1], "kept");
  }
}

// An installed editor started from the desktop starts in the home folder; the installed templates stand in for
// the start directory's, but never in front of a file the user keeps there.
TEST_F(TextTemplateCommandsTest, LoadDefaultFallsBackToTheInstalledTemplates) {
  const std::string installed = folder / "share";
  std::filesystem::create_directory(installed);
  const std::string start = folder / "home";
  std::filesystem::create_directory(start);
  std::string installedFile;
  std::string ownFile;
  for (int position = 0; position < 17; ++position) {
    installedFile += "K" + std::to_string(position) + ",installed\r\n";
    ownFile += "K" + std::to_string(position) + ",own\r\n";
  }
  struct Case {
    const char* what;
    bool ownCopy;
    bool installedCopy;
    std::string keyText;  // of the first key after Load Default
    std::string message;
  };
  const Case cases[] = {
      {"only installed", false, true, "installed", ""},
      {"both: the start directory's wins", true, true, "own", ""},
      {"only the start directory's", true, false, "own", ""},
      {"neither: the start directory is named", false, false, "kept",
       "The text file: <" + start + "/MV110.txt> is NOT in the directory !! Error code = " + std::to_string(ENOENT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both copies are removed before each case, so files from an earlier case do not leak into the
    // next.
    std::filesystem::remove(start + "/MV110.txt");
    std::filesystem::remove(installed + "/MV110.txt");
    if (c.ownCopy) WriteBytes(start + "/MV110.txt", ownFile);
    if (c.installedCopy) WriteBytes(installed + "/MV110.txt", installedFile);
    profile.WriteModelCode(kModelMV110);
    CZarvoDoc doc(profile, ui, start, files);
    // The installed folder is given to the document separately from the start directory passed to
    // the constructor.
    doc.SetInstalledTemplateFolder(installed);
    doc.OnNewDocument();
    doc.keyTexts[doc.KeyNumberAt(0) - 1] = "kept";
    ui.ClearRecord();

    doc.OnLoadDefault();

    // The start directory's copy wins whenever it exists. With neither copy present, the text
    // stays "kept" and the message names only the start directory's path.
    EXPECT_EQ(doc.keyTexts[doc.KeyNumberAt(0) - 1], c.keyText);
    if (c.message.empty()) {
      EXPECT_THAT(ui.Messages(), IsEmpty());
    } else {
      EXPECT_THAT(ui.Messages(), ElementsAre(c.message));
    }
  }
}

}  // namespace
}  // namespace zarvo
