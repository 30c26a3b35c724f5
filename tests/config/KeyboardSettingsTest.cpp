// The keyboard settings bytes and the values of "Config KB properties", for both model groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "KeyboardSettings.h"

namespace zarvo {
namespace {

// Group A is the two MV models checked below to have the serial port settings. Group B holds the
// other four.
constexpr std::int32_t kGroupAModels[] = {kModelMV110, kModelMV130};
constexpr std::int32_t kGroupBModels[] = {kModelTQ480, kModelTQ210, kModelTQ230, kModelMV150};

// Names of the values that differ, so a failure says which flag a bit landed on.
std::vector<std::string> Differences(const KeyboardSettings& a, const KeyboardSettings& b) {
  std::vector<std::string> names;
  // A generic lambda lets the bool and int fields share one comparison helper.
  auto check = [&](const char* name, auto x, auto y) {
    if (x != y) names.emplace_back(name);
  };
  check("sendBreakCode", a.sendBreakCode, b.sendBreakCode);
  check("beepOnKey", a.beepOnKey, b.beepOnKey);
  check("noBeepWhenUndefined", a.noBeepWhenUndefined, b.noBeepWhenUndefined);
  check("translateSet2", a.translateSet2, b.translateSet2);
  check("altNumberEntry", a.altNumberEntry, b.altNumberEntry);
  check("typematicScanCode", a.typematicScanCode, b.typematicScanCode);
  check("typematicAscii", a.typematicAscii, b.typematicAscii);
  check("oposJpos", a.oposJpos, b.oposJpos);
  check("usePort", a.usePort, b.usePort);
  check("baudIndex", a.baudIndex, b.baudIndex);
  check("parityIndex", a.parityIndex, b.parityIndex);
  check("bitsIndex", a.bitsIndex, b.bitsIndex);
  check("portGroupShown", a.portGroupShown, b.portGroupShown);
  check("interCharacterDelay", a.interCharacterDelay, b.interCharacterDelay);
  return names;
}

KeyboardImage FreshImage(std::int32_t modelCode) {
  KeyboardImage image{};
  ResetImage(image, modelCode);
  return image;
}

TEST(KeyboardSettingsTest, ModelGroupsFollowTheSerialPort) {
  for (std::int32_t code : kGroupAModels) EXPECT_EQ(GroupOfModel(code), KeyboardGroup::A) << code;
  for (std::int32_t code : kGroupBModels) EXPECT_EQ(GroupOfModel(code), KeyboardGroup::B) << code;
  EXPECT_EQ(GroupOfModel(2019), KeyboardGroup::B);  // an unknown code is read like the TQ480 it is shown as
}

TEST(KeyboardSettingsTest, NewTemplateShowsTheSettingsOfItsGroup) {
  // Fields not set here keep their defaults, so those values must read as off or zero in a fresh
  // group B template.
  KeyboardSettings groupB;
  groupB.sendBreakCode = true;
  groupB.beepOnKey = true;
  groupB.noBeepWhenUndefined = true;
  groupB.translateSet2 = true;
  groupB.typematicScanCode = true;
  groupB.interCharacterDelay = 2;

  KeyboardSettings groupA;
  groupA.sendBreakCode = true;
  groupA.beepOnKey = true;
  groupA.translateSet2 = true;
  groupA.oposJpos = true;
  groupA.baudIndex = 2;  // "9600"
  groupA.parityIndex = kParityNone;
  groupA.bitsIndex = 1;  // "8 Bits"
  groupA.portGroupShown = true;
  groupA.interCharacterDelay = 2;

  for (std::int32_t code : kGroupBModels) {
    SCOPED_TRACE(code);
    for (PortType port : {PortType::Ps2, PortType::Usb}) {
      // Group B must read the same values on PS/2 and on USB.
      const KeyboardSettings read = ReadKeyboardSettings(FreshImage(code), code, port);
      EXPECT_EQ(Differences(read, groupB), std::vector<std::string>{}) << "port " << static_cast<int>(port);
    }
  }
  for (std::int32_t code : kGroupAModels) {
    SCOPED_TRACE(code);
    // Group A is read on PS/2 only here. On USB the port group is hidden, as a later test shows.
    const KeyboardSettings read = ReadKeyboardSettings(FreshImage(code), code, PortType::Ps2);
    EXPECT_EQ(Differences(read, groupA), std::vector<std::string>{});
  }
}

// Each row sets one bit in an image of zeros and names the one value that follows it.
struct BitCase {
  KeyboardGroup group;
  std::size_t byte;
  int bit;
  const char* value;  // empty: no value of the dialog reads this bit
};

TEST(KeyboardSettingsTest, EachBitIsReadAsItsOwnValue) {
  // Group A reads 2044 bits 0 and 1 as one baud field, bits 2 and 3 as parity, and bit 4 as the
  // data bits, so neighbouring bits of one field share a name. Group B reads none of 2044's listed
  // bits.
  const BitCase cases[] = {
      {KeyboardGroup::A, 2043, 0, "altNumberEntry"},      {KeyboardGroup::A, 2043, 1, ""},
      {KeyboardGroup::A, 2043, 2, "sendBreakCode"},       {KeyboardGroup::A, 2043, 3, "noBeepWhenUndefined"},
      {KeyboardGroup::A, 2043, 4, "usePort"},             {KeyboardGroup::A, 2043, 5, "translateSet2"},
      {KeyboardGroup::A, 2043, 6, "beepOnKey"},           {KeyboardGroup::A, 2043, 7, ""},
      {KeyboardGroup::A, 2044, 0, "baudIndex"},           {KeyboardGroup::A, 2044, 1, "baudIndex"},
      {KeyboardGroup::A, 2044, 2, "parityIndex"},         {KeyboardGroup::A, 2044, 3, "parityIndex"},
      {KeyboardGroup::A, 2044, 4, "bitsIndex"},           {KeyboardGroup::A, 2044, 5, "typematicAscii"},
      {KeyboardGroup::A, 2044, 6, "typematicScanCode"},   {KeyboardGroup::A, 2044, 7, ""},
      {KeyboardGroup::A, 2022, 5, "oposJpos"},            {KeyboardGroup::A, 2022, 4, ""},
      {KeyboardGroup::A, 2022, 6, ""},                    {KeyboardGroup::B, 2043, 0, "altNumberEntry"},
      {KeyboardGroup::B, 2043, 1, ""},                    {KeyboardGroup::B, 2043, 2, "sendBreakCode"},
      {KeyboardGroup::B, 2043, 3, "noBeepWhenUndefined"}, {KeyboardGroup::B, 2043, 4, "typematicAscii"},
      {KeyboardGroup::B, 2043, 5, "translateSet2"},       {KeyboardGroup::B, 2043, 6, "beepOnKey"},
      {KeyboardGroup::B, 2043, 7, "typematicScanCode"},   {KeyboardGroup::B, 2044, 0, ""},
      {KeyboardGroup::B, 2044, 2, ""},                    {KeyboardGroup::B, 2044, 4, ""},
      {KeyboardGroup::B, 2044, 5, ""},                    {KeyboardGroup::B, 2044, 6, ""},
      {KeyboardGroup::B, 2044, 7, ""},                    {KeyboardGroup::B, 2022, 5, "oposJpos"},
      {KeyboardGroup::B, 2022, 0, ""},
  };
  for (const BitCase& c : cases) {
    // One model stands for each group: MV130 for A, TQ210 for B.
    const std::int32_t code = c.group == KeyboardGroup::A ? kModelMV130 : kModelTQ210;
    SCOPED_TRACE(std::to_string(code) + " byte " + std::to_string(c.byte) + " bit " + std::to_string(c.bit));
    KeyboardImage image{};
    image[kInterCharacterDelay] = 5;
    const KeyboardSettings before = ReadKeyboardSettings(image, code, PortType::Ps2);
    // The whole byte is replaced by a single bit on top of zeros, so the two reads differ by
    // exactly that bit.
    image[c.byte] = static_cast<std::uint8_t>(1U << c.bit);
    const KeyboardSettings after = ReadKeyboardSettings(image, code, PortType::Ps2);
    const std::vector<std::string> expected =
        std::string(c.value).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.value};
    // An empty value means no field may change. Otherwise exactly the named field must, which
    // catches a bit that lands on two flags.
    EXPECT_EQ(Differences(before, after), expected);
  }
}

TEST(KeyboardSettingsTest, InvertedFlagsAreOnWhileTheirBitIsClear) {
  for (std::int32_t code : {kModelMV110, kModelTQ480}) {
    SCOPED_TRACE(code);
    KeyboardImage image{};
    image[kInterCharacterDelay] = 2;
    // In an all-zero image, sendBreakCode and oposJpos read as on, because both are stored
    // inverted.
    KeyboardSettings values = ReadKeyboardSettings(image, code, PortType::Ps2);
    EXPECT_TRUE(values.sendBreakCode);
    EXPECT_TRUE(values.oposJpos);

    // Unchecking "Send break-code for scan code mode key" sets bit 2 of 2043; checking "OPOS/JPOS" clears bit 5
    // of 2022.
    image[kKeyboardFlagsByte] = 0xFF;
    values = ReadKeyboardSettings(image, code, PortType::Ps2);
    EXPECT_FALSE(values.oposJpos);
    values.sendBreakCode = false;
    values.oposJpos = true;
    WriteKeyboardSettings(image, code, values);
    EXPECT_EQ(image[kFirstFeatureByte] & 0x04, 0x04);
    // 0xFF with bit 5 cleared for OPOS/JPOS gives 0xDF, and no other bit of 2022 changes.
    EXPECT_EQ(image[kKeyboardFlagsByte], 0xDF);
  }
}

TEST(KeyboardSettingsTest, ParityIsReadFromBitTwoFirst) {
  struct Case {
    std::uint8_t byte2044;
    int parity;
  };
  // Bit 2 set means NONE whatever bit 3 holds (0x04, 0x0C, 0xF7). With bit 2 clear, bit 3 picks
  // ODD when set (0x08, 0xFB) and EVEN when clear (0x00, 0xF3).
  const Case cases[] = {{0x00, kParityEven}, {0x04, kParityNone}, {0x08, kParityOdd}, {0x0C, kParityNone},
                        {0xF3, kParityEven}, {0xFB, kParityOdd},  {0xF7, kParityNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte2044));
    KeyboardImage image{};
    image[kSecondFeatureByte] = c.byte2044;
    EXPECT_EQ(ReadKeyboardSettings(image, kModelMV110, PortType::Ps2).parityIndex, c.parity);
  }
}

TEST(KeyboardSettingsTest, ParityIsWrittenSoNoneKeepsBitThree) {
  struct Case {
    std::uint8_t before;
    int parity;
    std::uint8_t after;
  };
  // Writing NONE sets bit 2 and leaves bit 3 as found, so 0x08 becomes 0x0C and 0x0C stays. EVEN
  // clears both bits, and ODD sets bit 3 and clears bit 2.
  const Case cases[] = {
      {0x0C, kParityNone, 0x0C}, {0x0C, kParityEven, 0x00}, {0x0C, kParityOdd, 0x08},
      {0x00, kParityNone, 0x04}, {0x08, kParityNone, 0x0C}, {0x04, kParityOdd, 0x08},
      {0x08, kParityEven, 0x00}, {0x00, kParityOdd, 0x08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " parity " + std::to_string(c.parity));
    KeyboardImage image{};
    image[kInterCharacterDelay] = 2;
    image[kSecondFeatureByte] = c.before;
    KeyboardSettings values = ReadKeyboardSettings(image, kModelMV130, PortType::Ps2);
    values.parityIndex = c.parity;
    WriteKeyboardSettings(image, kModelMV130, values);
    EXPECT_EQ(image[kSecondFeatureByte], c.after);
  }
}

TEST(KeyboardSettingsTest, BaudAndBitsReplaceTheirBitsOnly) {
  struct Case {
    int baud;
    int bits;
    std::uint8_t after;  // from 0xE4: bits 5 to 7 set, parity NONE
  };
  // From 0xE7 the baud bits 0 and 1 (index 3) are cleared, leaving 0xE4. For baud 2 and bits 1,
  // that gives 0xE4 | 0x02 | 0x10 = 0xF6, with parity bit 2 and bits 5 to 7 kept.
  const Case cases[] = {{0, 0, 0xE4}, {1, 0, 0xE5}, {2, 1, 0xF6}, {3, 1, 0xF7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baud);
    KeyboardImage image{};
    image[kInterCharacterDelay] = 2;
    image[kSecondFeatureByte] = 0xE7;
    KeyboardSettings values = ReadKeyboardSettings(image, kModelMV110, PortType::Ps2);
    EXPECT_EQ(values.baudIndex, 3);
    values.baudIndex = c.baud;
    values.bitsIndex = c.bits;
    WriteKeyboardSettings(image, kModelMV110, values);
    EXPECT_EQ(image[kSecondFeatureByte], c.after);
  }
}

TEST(KeyboardSettingsTest, DelayOutsideItsRangeIsShownAndSavedAsTheNearestBound) {
  struct Case {
    std::uint8_t stored;
    int shown;
  };
  // Stored delays are clamped into 1 to 250 when read. The clamped value is what gets written
  // back, so 0 becomes 1 and 251 becomes 250.
  const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {249, 249}, {250, 250}, {251, 250}, {255, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stored));
    KeyboardImage image = FreshImage(kModelTQ480);
    image[kInterCharacterDelay] = c.stored;
    const KeyboardSettings values = ReadKeyboardSettings(image, kModelTQ480, PortType::Ps2);
    EXPECT_EQ(values.interCharacterDelay, c.shown);
    WriteKeyboardSettings(image, kModelTQ480, values);
    EXPECT_EQ(image[kInterCharacterDelay], c.shown);
  }
  EXPECT_EQ(ClampDelay(-3), 1);
  EXPECT_EQ(ClampDelay(300), 250);
}

TEST(KeyboardSettingsTest, GroupAOnUsbHidesThePortAndOkClearsOnlyTheUsePortBit) {
  KeyboardImage image = FreshImage(kModelMV110);
  image[kFirstFeatureByte] = 0xFF;
  image[kSecondFeatureByte] = 0x8D;  // 4800, NONE with bit 3 set, 7 bits
  const KeyboardImage before = image;

  KeyboardSettings values = ReadKeyboardSettings(image, kModelMV110, PortType::Usb);
  EXPECT_FALSE(values.portGroupShown);
  EXPECT_FALSE(values.usePort);
  EXPECT_EQ(values.baudIndex, 1);
  EXPECT_EQ(values.parityIndex, kParityNone);
  EXPECT_EQ(values.bitsIndex, 0);

  WriteKeyboardSettings(image, kModelMV110, values);
  // Saving clears only bit 4 (usePort) of 2043, 0xFF to 0xEF, and leaves the serial byte 0x8D as
  // found.
  EXPECT_EQ(image[kFirstFeatureByte], 0xEF);
  EXPECT_EQ(image[kSecondFeatureByte], 0x8D);
  image[kFirstFeatureByte] = before[kFirstFeatureByte];
  // Restoring 2043 makes the image equal to the original, so no other byte was touched.
  EXPECT_EQ(image, before);

  // On PS/2 the same image shows the port in use.
  values = ReadKeyboardSettings(before, kModelMV110, PortType::Ps2);
  EXPECT_TRUE(values.portGroupShown);
  EXPECT_TRUE(values.usePort);
}

TEST(KeyboardSettingsTest, GroupBOkWithoutChangesClearsOnlyBitFiveOf2044) {
  KeyboardImage image = FreshImage(kModelTQ230);
  image[kFirstFeatureByte] = 0xEA;  // bit 1: the card reader's error mode
  image[kSecondFeatureByte] = 0xFF;
  WriteKeyboardSettings(image, kModelTQ230, ReadKeyboardSettings(image, kModelTQ230, PortType::Ps2));
  // A group B save clears bit 5 of 2044 (0xFF to 0xDF) and keeps 2043, including the reader's
  // error-mode bit.
  EXPECT_EQ(image[kSecondFeatureByte], 0xDF);
  EXPECT_EQ(image[kFirstFeatureByte], 0xEA);
}

// A pattern in every byte the dialog does not own, to see that none of them is touched.
KeyboardImage PatternImage() {
  KeyboardImage image{};
  // i * 37 + 11, truncated to a byte, gives neighbouring bytes different values, so a stray write
  // shows.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return image;
}

// Reading and writing back without a change alters exactly these bits, for every value of every settings byte.
TEST(KeyboardSettingsTest, OkWithoutChangesAltersOnlyTheBitsItMust) {
  struct Case {
    std::int32_t code;
    PortType port;
  };
  std::vector<Case> cases;
  for (std::int32_t code : {kModelTQ480, kModelTQ210, kModelTQ230, kModelMV150, kModelMV110, kModelMV130}) {
    for (PortType port : {PortType::Ps2, PortType::Usb}) cases.push_back({code, port});
  }
  const KeyboardImage pattern = PatternImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " port " + std::to_string(static_cast<int>(c.port)));
    const bool groupA = c.code == kModelMV110 || c.code == kModelMV130;
    int failures = 0;
    // Every pair of feature bytes, every flags byte 2022 and every delay, each against the others' pattern.
    for (unsigned feature = 0; feature < 65536 && failures < 5; ++feature) {
      KeyboardImage image = pattern;
      image[kFirstFeatureByte] = static_cast<std::uint8_t>(feature & 0xFF);
      image[kSecondFeatureByte] = static_cast<std::uint8_t>(feature >> 8);
      image[kKeyboardFlagsByte] = static_cast<std::uint8_t>(feature & 0xFF);
      image[kInterCharacterDelay] = static_cast<std::uint8_t>(feature >> 8);
      KeyboardImage expected = image;
      // Only three changes are allowed: group A on USB clears usePort, group B clears bit 5 of
      // 2044, and the delay is clamped to 1 to 250.
      if (groupA && c.port == PortType::Usb) expected[kFirstFeatureByte] &= 0xEF;
      if (!groupA) expected[kSecondFeatureByte] &= 0xDF;
      const int delay = expected[kInterCharacterDelay];
      expected[kInterCharacterDelay] = static_cast<std::uint8_t>(delay < 1 ? 1 : (delay > 250 ? 250 : delay));

      // One read and write-back stands for pressing OK without changing anything in the dialog.
      WriteKeyboardSettings(image, c.code, ReadKeyboardSettings(image, c.code, c.port));
      if (image != expected) {
        ++failures;
        ADD_FAILURE() << "2043=" << (feature & 0xFF) << " 2044=" << (feature >> 8);
      }
    }
  }
}

}  // namespace
}  // namespace zarvo
