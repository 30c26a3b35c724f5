// Key texts that do not fit into the key content area: the figures named to the user, and the question before a
// save that would cut them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CZarvoDoc.h"
#include "DocumentFixture.h"
#include "KeyContentFit.h"

namespace zarvo {
namespace {

using testing::DocumentFixture;
using testing::ReadBytes;
using testing::WriteBytes;
using Call = testing::FaultInjectingFileOperations::Call;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Names of the model's list (the document's names after the model is applied).
KeyNames NamesOf(std::int32_t modelCode) {
  KeyNames names{};
  const KeyboardModel& model = ModelTablesFor(modelCode);
  for (std::size_t position = 0; position < model.keys.size(); ++position)
    names[position] = std::string(model.keys[position].name);
  return names;
}

TEST(KeyContentFitTest, NamesTheBytesTooManyAndTheFirstKeyCut) {
  // Storage slots 0, 1, 2 hold key numbers 121, 122, 123; slot 175 holds 161. On the TQ480 121 is "K24", 123 is
  // "P", 161 is "KeyLock", and 122 is the key lock key's second slot. The area leaves 1792 bytes for contents.
  struct Case {
    const char* name;
    std::int32_t model;
    std::vector<std::pair<int, std::string>> texts;
    std::optional<KeyContentOverflow> expected;
  };
  const std::string x1000(1000, 'x');
  const Case cases[] = {
      {"all empty", kModelTQ480, {}, std::nullopt},
      {"exactly full", kModelTQ480, {{121, std::string(1792, 'x')}}, std::nullopt},
      {"one byte too many", kModelTQ480, {{121, std::string(1793, 'x')}}, KeyContentOverflow{1, 121, "K24"}},
      {"the cut falls on a later key", kModelTQ480, {{121, x1000}, {123, std::string(800, 'x')}},
       KeyContentOverflow{8, 123, "P"}},
      // [F1][Delay5][F2] is 16 characters but 5 bytes: FF 3B FD 05 3C.
      {"key words count by their bytes", kModelTQ480, {{121, std::string(1787, 'x')}, {123, "[F1][Delay5][F2]"}},
       std::nullopt},
      {"key words one byte over", kModelTQ480, {{121, std::string(1788, 'x')}, {123, "[F1][Delay5][F2]"}},
       KeyContentOverflow{1, 123, "P"}},
      // 122 is copied to the empty key lock key when the image is built: 1000 bytes become 2000.
      {"the key lock pair counts twice", kModelTQ480, {{122, x1000}}, KeyContentOverflow{208, 161, "KeyLock"}},
      {"no pair on other models", kModelTQ210, {{122, x1000}}, std::nullopt},
      // The key lock key's copy in slot 1 is the first cut: named as the key lock key.
      {"the pair's first slot", kModelTQ480, {{121, std::string(1792, 'x')}, {161, "ab"}},
       KeyContentOverflow{4, 161, "KeyLock"}},
      {"a key the model does not list", kModelMV110, {{121, std::string(1793, 'x')}},
       KeyContentOverflow{1, 121, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyTexts texts{};
    for (const auto& [key, text] : c.texts) texts[static_cast<std::size_t>(key - 1)] = text;
    const KeyTexts before = texts;
    const std::optional<KeyContentOverflow> overflow = FindKeyContentOverflow(texts, c.model, NamesOf(c.model));
    EXPECT_EQ(texts, before);  // measured on a copy: the document's texts are linked only when really built
    ASSERT_EQ(overflow.has_value(), c.expected.has_value());
    if (!overflow) continue;
    EXPECT_EQ(overflow->bytesTooMany, c.expected->bytesTooMany);
    EXPECT_EQ(overflow->firstCutKeyNumber, c.expected->firstCutKeyNumber);
    EXPECT_EQ(overflow->firstCutKeyName, c.expected->firstCutKeyName);
  }
}

TEST(KeyContentFitTest, TheMessageNamesFiguresAndKey) {
  EXPECT_EQ(DescribeKeyContentOverflow({1, 121, "K24"}),
            "The key texts do not fit into the keyboard: 1 byte too many. Key \"K24\" (key number 121) will lose "
            "content, and every key stored after it will be empty.");
  EXPECT_EQ(DescribeKeyContentOverflow({208, 121, ""}),
            "The key texts do not fit into the keyboard: 208 bytes too many. Key number 121 will lose content, and "
            "every key stored after it will be empty.");
  const std::string question = KeyContentOverflowQuestion({12, 123, "P"}, OverfullAction::Save);
  EXPECT_EQ(question, DescribeKeyContentOverflow({12, 123, "P"}) + "\n\nSave anyway?");
  EXPECT_EQ(KeyContentOverflowQuestion({12, 123, "P"}, OverfullAction::WriteIntoKeyboard),
            DescribeKeyContentOverflow({12, 123, "P"}) + "\n\nWrite into the keyboard anyway?");
}

class OverfullSaveTest : public DocumentFixture {
 protected:
  // A template saved to `keys.tpl`, then made over-full by 12 bytes from key "P" (123) on, modified. Key 1 is
  // stored after 123 (slot 127) and counts 4 bytes.
  CZarvoDoc& OverfullTiedDoc() {
    CZarvoDoc& doc = NewDoc();
    TextOf(1) = "kept";
    EXPECT_EQ(doc.OnSaveDocument(path), SaveResult::Saved);
    savedBytes = ReadBytes(path);
    TextOf(121) = std::string(1000, 'a');
    TextOf(123) = std::string(800, 'b');
    doc.SetModifiedFlag();
    ui.ClearRecord();
    return doc;
  }
  const std::string expectedQuestion =
      "The key texts do not fit into the keyboard: 12 bytes too many. Key \"P\" (key number 123) will lose content, "
      "and every key stored after it will be empty.\n\nSave anyway?";
  std::string path = folder / "keys.tpl";
  std::string savedBytes;
};

TEST_F(OverfullSaveTest, NoWritesNothingAndKeepsTheTemplateModified) {
  CZarvoDoc& doc = OverfullTiedDoc();
  ui.Answer(QuestionAnswer::No);
  EXPECT_FALSE(doc.OnFileSave());
  EXPECT_THAT(ui.Questions(), ElementsAre(expectedQuestion));
  EXPECT_THAT(ui.Messages(), IsEmpty());
  EXPECT_EQ(ReadBytes(path), savedBytes);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(TextOf(123), std::string(800, 'b'));
  EXPECT_EQ(ui.Unanswered(), 0);
}

TEST_F(OverfullSaveTest, YesSavesTheCutTemplate) {
  CZarvoDoc& doc = OverfullTiedDoc();
  ui.Answer(QuestionAnswer::Yes);
  EXPECT_TRUE(doc.OnFileSave());
  EXPECT_THAT(ui.Questions(), ElementsAre(expectedQuestion));
  EXPECT_FALSE(doc.IsModified());
  // Key 123 keeps the 792 bytes that fit: 1000 + 1 + 0 + 1 (key 122 empty) + 792 = offset 1794 = 1792 + slot 2.
  const std::string saved = ReadBytes(path);
  ASSERT_EQ(saved.size(), 2048u);
  EXPECT_EQ(saved.substr(0, 1000), std::string(1000, 'a'));
  EXPECT_EQ(saved.substr(1002, 792), std::string(792, 'b'));
  EXPECT_EQ(saved[1794], '\0');
}

TEST_F(OverfullSaveTest, TheSavePromptThenNoAbandonsTheCommand) {
  CZarvoDoc& doc = OverfullTiedDoc();
  ui.Answer(QuestionAnswer::Yes).Answer(QuestionAnswer::No);  // "Save changes?" Yes, then "Save anyway?" No
  EXPECT_FALSE(doc.OnFileNew());
  ASSERT_EQ(ui.Questions().size(), 2u);
  EXPECT_EQ(ui.Questions()[1], expectedQuestion);
  EXPECT_EQ(ReadBytes(path), savedBytes);
  EXPECT_EQ(TextOf(121), std::string(1000, 'a'));  // still the template that was being edited
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(OverfullSaveTest, TextsThatFitAreSavedWithoutAQuestionAndInvalidTextsBeforeAny) {
  CZarvoDoc& doc = OverfullTiedDoc();
  TextOf(123) = std::string(788, 'b');  // exactly full: 1000 + 788 + 4
  EXPECT_TRUE(doc.OnFileSave());
  EXPECT_THAT(ui.Questions(), IsEmpty());

  TextOf(123) = std::string(800, 'b');
  TextOf(5) = "[F1]x";
  EXPECT_EQ(doc.OnSaveDocument(path), SaveResult::InvalidKeyText);
  EXPECT_THAT(ui.Questions(), IsEmpty());
  EXPECT_THAT(ui.Messages(), ElementsAre("Wrong function word or scan code word!!"));
}

class TemplateSaveTest : public DocumentFixture {};

TEST_F(TemplateSaveTest, ALongFileNameIsSaved) {
  CZarvoDoc& doc = NewDoc();
  TextOf(121) = "long";
  const std::string name = std::string(246, 'n') + ".tpl";  // 250 characters
  ASSERT_EQ(doc.OnSaveDocument(folder / name), SaveResult::Saved) << ::testing::PrintToString(ui.Messages());
  EXPECT_EQ(doc.Title(), name);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
  TextOf(121) = "longer";
  ASSERT_EQ(doc.OnSaveDocument(folder / name), SaveResult::Saved);
  ASSERT_EQ(doc.OnOpenDocument(folder / name), LoadResult::Loaded);
  EXPECT_EQ(TextOf(121), "longer");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
}

TEST_F(TemplateSaveTest, AFolderThatRefusesNewFilesGetsTheFileRewrittenInPlace) {
  CZarvoDoc& doc = NewDoc();
  const std::string path = folder / "shared.tpl";
  WriteBytes(path, std::string(3000, 'o'));
  files.FailOn(Call::OpenNew, EACCES);
  TextOf(121) = "new";
  ASSERT_EQ(doc.OnSaveDocument(path), SaveResult::Saved);
  EXPECT_THAT(ui.Messages(), IsEmpty());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"shared.tpl"});
  ASSERT_EQ(doc.OnOpenDocument(path), LoadResult::Loaded);
  EXPECT_EQ(ReadBytes(path).size(), 2048u);
  EXPECT_EQ(TextOf(121), "new");
  EXPECT_THAT(ui.Messages(), IsEmpty());  // a sound image

  // A full disk half-way: the old file is gone, and the message must not claim otherwise.
  files.AlsoFailOn(Call::Write, ENOSPC, 1000);
  doc.SetModifiedFlag();
  EXPECT_EQ(doc.OnSaveDocument(path), SaveResult::WriteFailed);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0], "Unable to save the template file \"" + path +
                                  "\": writing the data failed (No space left on device). Its folder allows no "
                                  "temporary file, so the file was being rewritten in place and may now be damaged: "
                                  "save the template again.");
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace zarvo
