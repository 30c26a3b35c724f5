// The default text templates shipped in data/templates load cleanly into every model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CZarvoDoc.h"
#include "DocumentFixture.h"
#include "KeyCodec.h"

namespace zarvo {
namespace {

using testing::ReadBytes;
using testing::ScriptedUserInterface;
using ::testing::IsEmpty;

// Each model's default text template is loaded from the shipped folder. It must raise no message,
// give every key but one a valid text, and export back to exactly the bytes of its file.
TEST(DefaultTemplatesTest, EveryShippedTemplateFitsItsModel) {
  for (const KeyboardModel& model : AllModels()) {
    SCOPED_TRACE(model.name);
    MemoryProfileSettings profile(model.code);
    ScriptedUserInterface ui;
    CZarvoDoc doc(profile, ui, ZARVO_SHIPPED_TEMPLATES_DIR);
    doc.OnNewDocument();

    doc.OnLoadDefault();

    EXPECT_THAT(ui.Messages(), IsEmpty());
    // The title joins the template file's name and the model's name with " : ".
    EXPECT_EQ(doc.Title(), std::string(model.defaultTextTemplate) + " : " + std::string(model.name));
    int keysWithContent = 0;
    for (int position = 0; position < model.keyCount; ++position) {
      const auto& key = model.keys[static_cast<std::size_t>(position)];
      SCOPED_TRACE(position);
      EXPECT_EQ(doc.keyNames[static_cast<std::size_t>(position)], key.name);
      // Names are indexed by position, but texts by key number minus one. So the key at a position
      // finds its text at keyNumber - 1.
      const std::string& text = doc.keyTexts[static_cast<std::size_t>(key.keyNumber - 1)];
      EXPECT_TRUE(IsValidKeyText(text)) << text;
      if (!text.empty()) ++keysWithContent;
    }
    EXPECT_GE(keysWithContent, model.keyCount - 1);  // all but the key lock
    EXPECT_GE(doc.SpaceLeft(), 0);

    // The files are exactly what the editor itself exports, so an export of a loaded default changes nothing.
    std::string path = ZARVO_SHIPPED_TEMPLATES_DIR;
    path.append("/").append(model.defaultTextTemplate);
    EXPECT_EQ(FormatTextTemplate(doc.keyNames, doc.keyTexts, model, model.keyCount), ReadBytes(path));
  }
}

TEST(DefaultTemplatesTest, KeysShowingPcKeysSendTheirScanCodes) {
  MemoryProfileSettings profile(kModelTQ230);
  ScriptedUserInterface ui;
  CZarvoDoc doc(profile, ui, ZARVO_SHIPPED_TEMPLATES_DIR);
  doc.OnNewDocument();
  doc.OnLoadDefault();
  // KeyNumberAt turns a position into its key number, and that number less one indexes keyTexts.
  const auto textAt = [&](int position) { return doc.keyTexts[doc.KeyNumberAt(position) - 1]; };
  EXPECT_EQ(textAt(16), "[Q]");
  EXPECT_EQ(textAt(41), "[Enter]");
  EXPECT_EQ(textAt(53), "[RightShift]");
  EXPECT_EQ(textAt(75), "[Delete]");
  EXPECT_EQ(textAt(78), "[PAD7]");
  EXPECT_EQ(textAt(101), "[F12]");
  // Position 102 is expected to hold F13 as plain characters, without the brackets the keys before
  // it carry.
  EXPECT_EQ(textAt(102), "F13");
  EXPECT_EQ(textAt(133), "");
}

}  // namespace
}  // namespace zarvo
