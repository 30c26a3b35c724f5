// New, Load, Save, Save As and exit with the save-changes prompt, run headless with scripted answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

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

// Each test builds its own template from NewDoc, so the fixture's folder, profile and scripted
// interface start fresh.
class DocumentLifecycleTest : public DocumentFixture {
 protected:
  // A modified template tied to a saved file `tied.tpl` holding key 1 = "saved".
  CZarvoDoc& ModifiedTiedDoc() {
    CZarvoDoc& doc = NewDoc();
    TextOf(1) = "saved";
    EXPECT_EQ(doc.OnSaveDocument(tiedPath), SaveResult::Saved);
    // This snapshot lets a test prove that a declined or failed save left the tied file byte for
    // byte as it was.
    savedBytes = ReadBytes(tiedPath);
    TextOf(1) = "edited";
    // TextOf edits the string in place, so the document cannot see the change; the flag has to be
    // set by hand.
    doc.SetModifiedFlag();
    // The save above may have recorded items. Clearing them means the later expectations count
    // only what the command under test shows.
    ui.ClearRecord();
    return doc;
  }
  std::string tiedPath = folder / "tied.tpl";
  std::string savedBytes;
};

// run returns the command's own result: false means the command was abandoned. replacesTemplate is
// false for Exit, which only asks and leaves the template in place.
struct CommandCase {
  const char* name;
  std::function<bool(CZarvoDoc&, testing::ScriptedUserInterface&, const std::string& otherFile)> run;
  bool replacesTemplate;
};

// gtest uses this to print a failing case by its name rather than its bytes.
void PrintTo(const CommandCase& command, std::ostream* out) { *out << command.name; }

// All three commands go through the save-changes question when the template is modified, so every
// test below runs once for each.
const CommandCase kPromptingCommands[] = {
    {"New", [](CZarvoDoc& doc, auto&, const std::string&) { return doc.OnFileNew(); }, true},
    {"LoadFromDialog",
     [](CZarvoDoc& doc, auto& ui, const std::string& other) {
       // The queued path is what the open dialog returns when OnFileOpen shows it.
       ui.ChooseFile(other);
       return doc.OnFileOpen();
     },
     true},
    {"Exit", [](CZarvoDoc& doc, auto&, const std::string&) { return doc.SaveModified(); }, false},
};

class PromptingCommandTest : public DocumentLifecycleTest, public ::testing::WithParamInterface<CommandCase> {
 protected:
  std::string otherFile = folder / "other.tpl";
  // other.tpl must exist before the load command runs, because its dialog is scripted to pick that
  // file.
  void SetUp() override { WriteBytes(otherFile, ImageWithKey1("other")); }
};

TEST_P(PromptingCommandTest, CancelAbandonsTheCommand) {
  CZarvoDoc& doc = ModifiedTiedDoc();
  // Cancel must stop the command after its single question, leaving text, flag and file untouched.
  ui.Answer(QuestionAnswer::Cancel);
  EXPECT_FALSE(GetParam().run(doc, ui, otherFile));
  EXPECT_THAT(ui.Questions(), ElementsAre("Save changes to tied.tpl?"));
  EXPECT_EQ(TextOf(1), "edited");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ReadBytes(tiedPath), savedBytes);
}

TEST_P(PromptingCommandTest, NoGoesOnWithoutSaving) {
  CZarvoDoc& doc = ModifiedTiedDoc();
  ui.Answer(QuestionAnswer::No);
  EXPECT_TRUE(GetParam().run(doc, ui, otherFile));
  EXPECT_EQ(ReadBytes(tiedPath), savedBytes);
  if (GetParam().replacesTemplate) {
    EXPECT_FALSE(doc.IsModified());
  }
  // Zero unanswered answers shows the single scripted No was used, and by the save question.
  EXPECT_EQ(ui.Unanswered(), 0);
}

TEST_P(PromptingCommandTest, YesSavesToTheTiedFileFirst) {
  CZarvoDoc& doc = ModifiedTiedDoc();
  ui.Answer(QuestionAnswer::Yes);
  EXPECT_TRUE(GetParam().run(doc, ui, otherFile));
  // The template is cleared and the tied file reloaded, to check that the Yes answer wrote
  // "edited" before the command went on.
  doc.OnNewDocument();
  ASSERT_EQ(doc.OnOpenDocument(tiedPath), LoadResult::Loaded);
  EXPECT_EQ(TextOf(1), "edited");
  EXPECT_EQ(ui.Unanswered(), 0);
}

// Two faults are tried, both reporting ENOSPC: creating the new file fails, or writing after 512
// bytes have been accepted.
TEST_P(PromptingCommandTest, AFailedSaveAbandonsTheCommandAndKeepsTheOldFileAndFlag) {
  // (A folder that refuses new files is no failure: the tied file is rewritten in place.)
  for (const auto& [call, error] : {std::pair{Call::OpenNew, ENOSPC}, std::pair{Call::Write, ENOSPC}}) {
    SCOPED_TRACE(error);
    CZarvoDoc& doc = ModifiedTiedDoc();
    // The third argument is the number of bytes the faulty call accepts before it fails.
    files.FailOn(call, error, 512);
    ui.Answer(QuestionAnswer::Yes);
    EXPECT_FALSE(GetParam().run(doc, ui, otherFile));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_THAT(ui.Messages()[0], ::testing::StartsWith("Unable to save the template file \"" + tiedPath + "\""));
    EXPECT_EQ(ReadBytes(tiedPath), savedBytes);
    EXPECT_EQ(folder.Names().size(), 2u);  // tied.tpl and other.tpl, no temporary file left
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(TextOf(1), "edited");
    // The fault is cleared so that the next iteration's ModifiedTiedDoc can save normally.
    files.Reset();
  }
}

TEST_P(PromptingCommandTest, AnUnmodifiedTemplateIsNotPromptedFor) {
  CZarvoDoc& doc = ModifiedTiedDoc();
  // The flag is cleared by hand, so every command proceeds without asking anything.
  doc.SetModifiedFlag(false);
  EXPECT_TRUE(GetParam().run(doc, ui, otherFile));
  EXPECT_THAT(ui.Questions(), IsEmpty());
}

// Each instance is named after the case's name field, for example
// NewLoadExit/PromptingCommandTest.CancelAbandonsTheCommand/New.
INSTANTIATE_TEST_SUITE_P(NewLoadExit, PromptingCommandTest, ::testing::ValuesIn(kPromptingCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// An untied template has no file to save to, so Yes opens a save dialog. The New command runs only
// after that save.
TEST_F(DocumentLifecycleTest, YesOnAnUntiedTemplateAsksForAName) {
  CZarvoDoc& doc = NewDoc();
  TextOf(1) = "fresh";
  doc.SetModifiedFlag();
  ui.Answer(QuestionAnswer::Yes).ChooseFile(folder / "named.tpl");

  EXPECT_TRUE(doc.OnFileNew());

  EXPECT_THAT(ui.Questions(), ElementsAre("Save changes to Template : TQ480?"));
  // The first shown item is the save-changes question and the second is the save dialog.
  ASSERT_EQ(ui.Shown().size(), 2u);
  const ShownItem& dialog = ui.Shown()[1];
  EXPECT_EQ(dialog.kind, ShownItem::Kind::SaveDialog);
  EXPECT_EQ(dialog.fileDialog.filter, "All Files (*.*)");
  EXPECT_EQ(dialog.fileDialog.proposedName, "Template");
  EXPECT_EQ(dialog.fileDialog.startFolder, folder.Path());
  // The template written is a 2048-byte image.
  EXPECT_EQ(ReadBytes(folder / "named.tpl").size(), 2048u);
  EXPECT_EQ(doc.Title(), "Template : TQ480");  // New came after the save
  EXPECT_TRUE(doc.PathName().empty());
}

TEST_F(DocumentLifecycleTest, YesThenCancellingTheSaveDialogAbandonsTheCommand) {
  CZarvoDoc& doc = NewDoc();
  TextOf(1) = "fresh";
  doc.SetModifiedFlag();
  // A nullopt choice scripts the user cancelling the save dialog.
  ui.Answer(QuestionAnswer::Yes).ChooseFile(std::nullopt);
  EXPECT_FALSE(doc.SaveModified());
  EXPECT_EQ(TextOf(1), "fresh");
  EXPECT_TRUE(doc.IsModified());
  // Cancelling the dialog after Yes must write no file at all.
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(DocumentLifecycleTest, YesWithAnInvalidKeyTextAbandonsTheCommand) {
  CZarvoDoc& doc = ModifiedTiedDoc();
  // The bracketed word followed by an extra character is expected to be rejected. The save then
  // stops before anything is written, and the New command is abandoned.
  TextOf(9) = "[F1]x";
  ui.Answer(QuestionAnswer::Yes);
  EXPECT_FALSE(doc.OnFileNew());
  EXPECT_THAT(ui.Messages(), ElementsAre("Wrong function word or scan code word!!"));
  EXPECT_EQ(ReadBytes(tiedPath), savedBytes);
  EXPECT_EQ(TextOf(1), "edited");
}

// Save without a tied file shows the save dialog like Save As, and afterwards ties the template to
// the chosen file.
TEST_F(DocumentLifecycleTest, SaveOnAnUntiedTemplateWorksAsSaveAs) {
  CZarvoDoc& doc = NewDoc();
  doc.SetModifiedFlag();
  ui.ChooseFile(folder / "first.tpl");
  ASSERT_TRUE(doc.OnFileSave());
  EXPECT_EQ(ui.Shown().at(0).kind, ShownItem::Kind::SaveDialog);
  EXPECT_EQ(doc.Title(), "first.tpl");
  EXPECT_FALSE(doc.IsModified());

  // Tied now: Save writes without asking; Save As asks again and moves the tie.
  ui.ClearRecord();
  TextOf(1) = "again";
  // Once tied, Save writes straight to first.tpl and shows nothing.
  ASSERT_TRUE(doc.OnFileSave());
  EXPECT_THAT(ui.Shown(), IsEmpty());
  ui.ChooseFile(folder / "second.tpl");
  ASSERT_TRUE(doc.OnFileSaveAs());
  // Save As proposes the tied file's name. After it, the tie moves to second.tpl, and both files
  // hold the same image because no text changed in between.
  EXPECT_EQ(ui.Shown().at(0).fileDialog.proposedName, "first.tpl");
  EXPECT_EQ(doc.PathName(), folder / "second.tpl");
  EXPECT_EQ(ReadBytes(folder / "first.tpl"), ReadBytes(folder / "second.tpl"));
}

TEST_F(DocumentLifecycleTest, ASaveThatFailsKeepsTitleTieAndFlag) {
  CZarvoDoc& doc = ModifiedTiedDoc();
  // The rename that would replace the tied file fails with EIO. The old file must stay as saved,
  // and the title, tie and modified flag must be unchanged.
  files.FailOn(Call::Rename, EIO);
  EXPECT_FALSE(doc.OnFileSave());
  EXPECT_EQ(doc.Title(), "tied.tpl");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ReadBytes(tiedPath), savedBytes);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_THAT(ui.Messages()[0], ::testing::HasSubstr("replacing the file failed"));
}

// Load shows the open dialog before any save question, so cancelling it leaves only that one
// dialog shown and the template still modified.
TEST_F(DocumentLifecycleTest, LoadAsksTheFileFirstAndCancellingChangesNothing) {
  CZarvoDoc& doc = ModifiedTiedDoc();
  ui.ChooseFile(std::nullopt);
  EXPECT_FALSE(doc.OnFileOpen());
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].kind, ShownItem::Kind::OpenDialog);
  EXPECT_EQ(ui.Shown()[0].fileDialog.filter, "All Files (*.*)");
  EXPECT_EQ(ui.Shown()[0].fileDialog.startFolder, folder.Path());
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentLifecycleTest, LoadingAMissingFileAfterNoLeavesTheTemplate) {
  CZarvoDoc& doc = ModifiedTiedDoc();
  ui.Answer(QuestionAnswer::No);
  // gone.tpl does not exist: after No to the save question, opening it reports one message and
  // keeps the edited text and the tie.
  EXPECT_FALSE(doc.OpenDocumentFile(folder / "gone.tpl"));
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(TextOf(1), "edited");
  EXPECT_EQ(doc.PathName(), tiedPath);
}

TEST_F(DocumentLifecycleTest, ViewsHearOfReplacedTemplatesAndTitles) {
  CZarvoDoc& doc = NewDoc();
  doc.OnFileNew();
  // ElementsAre checks order: New announces the title change before the replaced template.
  EXPECT_THAT(changes, ElementsAre(DocumentChange::TitleChanged, DocumentChange::Replaced));
  changes.clear();
  // Changing the model reports a title change, then changed content rather than a replaced
  // template.
  doc.ChangeModel(kModelMV130);
  EXPECT_THAT(changes, ElementsAre(DocumentChange::TitleChanged, DocumentChange::ContentChanged));
}

}  // namespace
}  // namespace zarvo
