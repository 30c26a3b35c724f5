// What tells two templates apart: single changes of each kind against one base image, with the differences written
// out by hand, and their text and JSON forms.
#include "TemplateDiff.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageAssembly.h"
#include "TemplateDiffJson.h"
#include "TemplateDiffText.h"

namespace zarvo::cli {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A TQ480 template (or another model's fresh one) with key 121 (storage slot 0, so every later key follows it)
// holding "A" and key 15 (F1, slot 118) holding [F1]: contents 41 00, then 117 terminators, FF 3B 00 at 119, then 57
// more terminators up to 178; the content index 33, 65, 97, 131, 163.
KeyboardImage BaseImage(std::int32_t modelCode = kModelTQ480) {
  // ResetImage runs first so every byte outside the key area holds the model's fresh template.
  // BuildImage then lays out the two key texts and the content index.
  KeyboardImage image{};
  ResetImage(image, modelCode);
  KeyTexts texts;
  // KeyTexts is indexed by key number minus one.
  texts[121 - 1] = "A";
  texts[15 - 1] = "[F1]";
  BuildImage(texts, image, modelCode);
  return image;
}

// The stored texts are read back, edited by change, and rebuilt over the same image. Bytes outside
// the keys therefore stay exactly as in BaseImage, and any reported difference comes from the keys
// alone.
KeyboardImage WithTexts(std::int32_t modelCode, const std::function<void(KeyTexts&)>& change) {
  KeyboardImage image = BaseImage(modelCode);
  KeyTexts texts = StoredKeyTexts(image);
  change(texts);
  BuildImage(texts, image, kModelTQ210);  // no key pair linking: the stored texts as they are
  return image;
}

struct Expected {
  std::vector<KeyDifference> keys;
  std::vector<SettingDifference> settings;
  std::vector<ByteDifference> bytes;
};

// Sizes are asserted before each loop so an index never runs past the shorter list. The last check
// ties Same() to all three lists being empty.
void ExpectDifferences(const TemplateDifferences& actual, const Expected& expected) {
  ASSERT_EQ(actual.keys.size(), expected.keys.size());
  for (std::size_t i = 0; i < actual.keys.size(); ++i) {
    EXPECT_EQ(actual.keys[i].keyNumber, expected.keys[i].keyNumber);
    EXPECT_EQ(actual.keys[i].name, expected.keys[i].name);
    EXPECT_EQ(actual.keys[i].oldText, expected.keys[i].oldText);
    EXPECT_EQ(actual.keys[i].newText, expected.keys[i].newText);
  }
  ASSERT_EQ(actual.settings.size(), expected.settings.size());
  for (std::size_t i = 0; i < actual.settings.size(); ++i) {
    EXPECT_EQ(actual.settings[i].path, expected.settings[i].path);
    EXPECT_EQ(actual.settings[i].oldValue, expected.settings[i].oldValue);
    EXPECT_EQ(actual.settings[i].newValue, expected.settings[i].newValue);
  }
  ASSERT_EQ(actual.bytes.size(), expected.bytes.size());
  for (std::size_t i = 0; i < actual.bytes.size(); ++i) {
    EXPECT_EQ(actual.bytes[i].offset, expected.bytes[i].offset);
    EXPECT_EQ(actual.bytes[i].oldBytes, expected.bytes[i].oldBytes);
    EXPECT_EQ(actual.bytes[i].newBytes, expected.bytes[i].newBytes);
  }
  EXPECT_EQ(actual.Same(), expected.keys.empty() && expected.settings.empty() && expected.bytes.empty());
}

TEST(TemplateDiffTest, BaseImageIsWhatTheTableAssumes) {
  const KeyboardImage image = BaseImage();
  // Per the layout above: "A" at 0 with its terminator at 1 and the next slot's at 2, the F1 bytes
  // FF 3B 00 at 119 to 121, the five index entries from 2032, and zeros from 122 up to 1967.
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 3), (Bytes{0x41, 0x00, 0x00}));
  EXPECT_EQ(Bytes(image.begin() + 118, image.begin() + 123), (Bytes{0x00, 0xFF, 0x3B, 0x00, 0x00}));
  EXPECT_EQ(Bytes(image.begin() + 2032, image.begin() + 2042), (Bytes{33, 0, 65, 0, 97, 0, 131, 0, 163, 0}));
  EXPECT_EQ(Bytes(image.begin() + 122, image.begin() + 1968), Bytes(1968 - 122, 0x00));
  EXPECT_EQ(image[2043], 0xEA);
  EXPECT_EQ(image[2044], 0xD6);
}

TEST(TemplateDiffTest, EachSingleChangeIsReportedAsWhatItIs) {
  struct Case {
    const char* what;
    std::int32_t model;
    std::function<KeyboardImage()> changed;  // of BaseImage(model)
    Expected expected;
  };
  // Each case holds a factory, so its image is built only when that case runs, from a fresh
  // BaseImage of the case's model.
  const auto bytesChanged = [](std::int32_t model, std::function<void(KeyboardImage&)> change) {
    return [model, change] {
      KeyboardImage image = BaseImage(model);
      change(image);
      return image;
    };
  };
  // "one key made longer" expects a single key difference even though every later byte and the
  // index shift, so shifted content must not show up as bytes. In the MV110 setting case, 0xE0 to
  // 0x20 clears bit 6, which group A reads as beepOnKey, and bit 7, which no group A value reads.
  // That one byte therefore yields both a setting and a byte difference. In the parity cases, 0x9E
  // to 0x96 clears only bit 3 while bit 2 stays set, so parity remains NONE. 0x9E to 0x9A clears
  // bit 2 with bit 3 set, which reads as ODD.
  const Case cases[] = {
      {"nothing", kModelTQ480, [] { return BaseImage(); }, {}},
      {"one key, same length", kModelTQ480,
       [] { return WithTexts(kModelTQ480, [](KeyTexts& t) { t[15 - 1] = "[F2]"; }); },
       {{{15, "F1", "[F1]", "[F2]"}}, {}, {}}},
      {"one key made longer: every later key and the index move", kModelTQ480,
       [] { return WithTexts(kModelTQ480, [](KeyTexts& t) { t[121 - 1] = "ABC"; }); },
       {{{121, "K24", "A", "ABC"}}, {}, {}}},
      {"one key emptied", kModelTQ480, [] { return WithTexts(kModelTQ480, [](KeyTexts& t) { t[15 - 1] = ""; }); },
       {{{15, "F1", "[F1]", ""}}, {}, {}}},
      {"a key the model does not list", kModelTQ480,
       [] { return WithTexts(kModelTQ480, [](KeyTexts& t) { t[122 - 1] = "x"; }); },
       {{{122, std::nullopt, "", "x"}}, {}, {}}},
      {"one setting", kModelTQ480, bytesChanged(kModelTQ480, [](KeyboardImage& i) { i[2043] = 0xAA; }),
       {{}, {{"keyboard.beep_on_key", "true", "false"}}, {}}},
      {"a reader text", kModelTQ480, bytesChanged(kModelTQ480, [](KeyboardImage& i) { i[1968] = 0x41; }),
       {{}, {{"reader.tracks.0.prefix", "\"\"", "\"A\""}}, {}}},
      {"the byte no field uses", kModelTQ480, bytesChanged(kModelTQ480, [](KeyboardImage& i) { i[2023] = 0x00; }),
       {{}, {}, {{2023, {0xFF}, {0x00}}}}},
      {"a left-over byte after the last key", kModelTQ480,
       bytesChanged(kModelTQ480, [](KeyboardImage& i) { i[1900] = 0x41; }), {{}, {}, {{1900, {0x00}, {0x41}}}}},
      {"an index entry that points nowhere the keys say", kModelTQ480,
       bytesChanged(kModelTQ480, [](KeyboardImage& i) { i[2032] = 0x20; }), {{}, {}, {{2032, {0x21}, {0x20}}}}},
      {"the signature", kModelTQ480,
       bytesChanged(kModelTQ480, [](KeyboardImage& i) { i[2046] = 0x00, i[2047] = 0x00; }),
       {{}, {}, {{2046, {0xAA, 0xD6}, {0x00, 0x00}}}}},
      {"a bit no setting of the model reads", kModelTQ480,
       bytesChanged(kModelTQ480, [](KeyboardImage& i) { i[2044] = 0xD7; }), {{}, {}, {{2044, {0xD6}, {0xD7}}}}},
      {"an empty reader text written another way", kModelTQ480,
       bytesChanged(kModelTQ480, [](KeyboardImage& i) { i[1976] = 0x00; }), {{}, {}, {{1976, {0xFF}, {0x00}}}}},
      {"a setting and a bit beside it that nothing reads", kModelMV110,
       bytesChanged(kModelMV110, [](KeyboardImage& i) { i[2043] = 0x20; }),
       {{}, {{"keyboard.beep_on_key", "true", "false"}}, {{2043, {0xE0}, {0x20}}}}},
      {"the parity bit that no parity is read from", kModelMV110,
       bytesChanged(kModelMV110, [](KeyboardImage& i) { i[2044] = 0x96; }), {{}, {}, {{2044, {0x9E}, {0x96}}}}},
      {"the parity bit that parity is read from", kModelMV110,
       bytesChanged(kModelMV110, [](KeyboardImage& i) { i[2044] = 0x9A; }),
       {{}, {{"keyboard.rs232.parity", "\"NONE\"", "\"ODD\""}}, {}}},
      {"a reader byte of a model without a reader", kModelMV110,
       bytesChanged(kModelMV110, [](KeyboardImage& i) { i[1968] = 0x41; }), {{}, {}, {{1968, {0x00}, {0x41}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case diffs the case model's fresh base against the changed image, using that model's
    // key and setting descriptions.
    ExpectDifferences(TemplateDiff(BaseImage(c.model), c.changed(), *FindModel(c.model)), c.expected);
  }
}

TEST(TemplateDiffTest, AKeyThatGrowsAndAnotherChangeLaterAreTwoKeysNotAByteRange) {
  const KeyboardImage changed = WithTexts(kModelTQ480, [](KeyTexts& t) {
    t[121 - 1] = "ABCDEFGH";
    t[15 - 1] = "[F3]";
  });
  // Key 121 sits in storage slot 0, so growing it moves key 15's bytes. Both keys must still come
  // out as key differences, listed in key-number order.
  ExpectDifferences(TemplateDiff(BaseImage(), changed, *FindModel(kModelTQ480)),
                    {{{15, "F1", "[F1]", "[F3]"}, {121, "K24", "A", "ABCDEFGH"}}, {}, {}});
  // And back: the old image's longer contents are the other side's left-over bytes only where both end.
  ExpectDifferences(TemplateDiff(changed, BaseImage(), *FindModel(kModelTQ480)),
                    {{{15, "F1", "[F3]", "[F1]"}, {121, "K24", "ABCDEFGH", "A"}}, {}, {}});
}

TEST(TemplateDiffTest, AKeyMadeShorterLeavesItsOldTailBehindTheNewLastKeyAndThatIsTheKeysDifference) {
  // Built over the old image, as every save is: the bytes after the new last terminator keep the old image's last
  // seven bytes, "Z" of key 161 (the last storage slot) among them.
  const KeyboardImage longer = WithTexts(kModelTQ480, [](KeyTexts& t) {
    t[121 - 1] = "ABCDEFGH";
    t[161 - 1] = "Z";
  });
  // shorter is built over longer, as a save would be, so the seven bytes freed by "ABCDEFGH"
  // becoming "A" keep longer's last contents.
  KeyboardImage shorter = longer;
  KeyTexts texts = StoredKeyTexts(longer);
  texts[121 - 1] = "A";
  BuildImage(texts, shorter, kModelTQ210);
  // With 7 bytes fewer, key 161's "Z" moves from 185 to 178, followed by its terminator at 179,
  // while the stale "Z" remains at 185.
  ASSERT_EQ(shorter[178], 0x5A);  // "Z" and the new last terminator ...
  ASSERT_EQ(shorter[179], 0x00);
  ASSERT_EQ(shorter[185], 0x5A);  // ... and the old "Z" after it
  // The stale tail lies where longer still had key contents, so it must not be reported as a byte
  // range; only key 121 differs.
  ExpectDifferences(TemplateDiff(longer, shorter, *FindModel(kModelTQ480)), {{{121, "K24", "ABCDEFGH", "A"}}, {}, {}});
  // Built afresh, the shorter one has zeros where the longer one still has keys: the keys' difference too.
  KeyboardImage fresh{};
  ResetImage(fresh, kModelTQ480);
  BuildImage(texts, fresh, kModelTQ210);
  ASSERT_EQ(fresh[185], 0x00);
  // The fresh image has zeros at 185 where longer has "Z", and still only key 121 is expected,
  // with old and new swapped relative to the previous diff.
  ExpectDifferences(TemplateDiff(fresh, longer, *FindModel(kModelTQ480)), {{{121, "K24", "A", "ABCDEFGH"}}, {}, {}});
}

TEST(TemplateDiffTest, AdjacentUnexplainedBytesFormOneRangeAndOthersTheirOwn) {
  KeyboardImage changed = BaseImage();
  changed[1900] = 1;
  changed[1901] = 2;
  changed[1903] = 3;
  changed[2023] = 0;
  // 1900 and 1901 touch and form one range. 1903 is separated by the unchanged 1902 and gets its
  // own range. 2023 is the byte no field uses, and ranges come in offset order.
  ExpectDifferences(TemplateDiff(BaseImage(), changed, *FindModel(kModelTQ480)),
                    {{}, {}, {{1900, {0, 0}, {1, 2}}, {1903, {0}, {3}}, {2023, {0xFF}, {0x00}}}});
}

TEST(TemplateDiffTest, TextTemplatesCompareTheModelsKeysOnly) {
  KeyTexts oldTexts;
  KeyTexts newTexts;
  oldTexts[15 - 1] = "[F1]";
  newTexts[15 - 1] = "[F1]";
  newTexts[161 - 1] = "[F2]";
  newTexts[122 - 1] = "not a TQ480 key";
  // Key 122 is not a TQ480 key, so its differing text is ignored. The diff is marked keysOnly
  // because text templates carry no settings or bytes.
  const TemplateDifferences differences = KeyTextDiff(oldTexts, newTexts, *FindModel(kModelTQ480));
  EXPECT_TRUE(differences.keysOnly);
  ExpectDifferences(differences, {{{161, "KeyLock", "", "[F2]"}}, {}, {}});
  EXPECT_TRUE(KeyTextDiff(oldTexts, oldTexts, *FindModel(kModelTQ480)).Same());
}

TEST(TemplateDiffTest, LinesSayWhatChangedInTheFormsPeopleKnow) {
  KeyboardImage changed = WithTexts(kModelTQ480, [](KeyTexts& t) {
    // The new text holds a comma, a backslash, a newline and the byte 0xE9. The line form escapes
    // the first three and shows the last as U+00E9 in UTF-8, while the JSON form keeps the raw
    // characters.
    t[15 - 1] = "a,b\\c\n\xE9";
    t[122 - 1] = "x";
  });
  changed[2043] = 0xAA;
  // These changes give two settings (beep and a delay of 2 to 10) and one two-byte range at 2045
  // to 2046 that no setting explains.
  changed[2042] = 10;
  changed[2045] = 0x54;
  changed[2046] = 0xAB;
  const TemplateDifferences differences = TemplateDiff(BaseImage(), changed, *FindModel(kModelTQ480));
  EXPECT_EQ(DifferenceLines(differences),
            "key 15 (F1): [F1] -> a\\,b\\\\c\\x0A\xC3\xA9\n"
            "key 122 (no TQ480 key):  -> x\n"
            "setting keyboard.beep_on_key: true -> false\n"
            "setting keyboard.inter_character_delay: 2 -> 10\n"
            "bytes 2045-2046: 55 AA -> 54 AB\n");
  EXPECT_EQ(DifferenceCount(differences, Tense::Present), "2 keys, 2 settings, 2 other bytes differ");
  EXPECT_EQ(DifferenceCount(differences, Tense::Past), "2 keys, 2 settings, 2 other bytes differed");
  EXPECT_EQ(TemplateDiffJson(differences).dump(-1, ' ', true),
            R"({"same":false,"keys":[{"key":15,"name":"F1","old":"[F1]","new":"a,b\\c\n\u00e9"},)"
            R"({"key":122,"name":null,"old":"","new":"x"}],)"
            R"("settings":[{"path":"keyboard.beep_on_key","old":true,"new":false},)"
            R"({"path":"keyboard.inter_character_delay","old":2,"new":10}],)"
            R"("bytes":[{"offset":2045,"length":2,"old":"55 AA","new":"54 AB"}]})");

  const TemplateDifferences same = TemplateDiff(changed, changed, *FindModel(kModelTQ480));
  EXPECT_EQ(DifferenceLines(same), "");
  EXPECT_EQ(DifferenceCount(same, Tense::Present), "");
  // With no differences, the line form and the count are empty strings, while JSON still says same
  // true with empty lists.
  EXPECT_EQ(TemplateDiffJson(same).dump(), R"({"same":true,"keys":[],"settings":[],"bytes":[]})");

  KeyTexts texts;
  texts[15 - 1] = "[F2]";
  // The new texts hold only key 15, so key 121 is reported as emptied. The output opens with the
  // keys-only notice, and the JSON gives null, not empty lists, for settings and bytes.
  const TemplateDifferences keysOnly = KeyTextDiff(StoredKeyTexts(BaseImage()), texts, *FindModel(kModelTQ480));
  EXPECT_EQ(DifferenceLines(keysOnly),
            "keys only: a text template holds no settings\n"
            "key 15 (F1): [F1] -> [F2]\n"
            "key 121 (K24): A -> \n");
  EXPECT_EQ(TemplateDiffJson(keysOnly).dump(),
            R"({"same":false,"keys":[{"key":15,"name":"F1","old":"[F1]","new":"[F2]"},)"
            R"({"key":121,"name":"K24","old":"A","new":""}],"settings":null,"bytes":null})");
}

TEST(TemplateDiffTest, TheCountIsSingularForOneThingAlone) {
  TemplateDifferences differences;
  differences.keys.push_back({1, "K8", "a", "b"});
  EXPECT_EQ(DifferenceCount(differences, Tense::Present), "1 key differs");
  differences.settings.push_back({"keyboard.beep_on_key", "true", "false"});
  // Several kinds together take the plural verb even when each count is one.
  EXPECT_EQ(DifferenceCount(differences, Tense::Present), "1 key, 1 setting differ");
  differences.keys.clear();
  differences.settings.clear();
  differences.bytes.push_back({2023, {1}, {2}});
  EXPECT_EQ(DifferenceCount(differences, Tense::Present), "1 other byte differs");
  EXPECT_EQ(DifferenceCount(differences, Tense::Past), "1 other byte differed");
}

}  // namespace
}  // namespace zarvo::cli
