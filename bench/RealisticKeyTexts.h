#pragma once
// A full template as a shop would program a point-of-sale keyboard: digits and department keys in ASCII mode,
// function, cursor and keypad keys in scan-code mode, some delays, separators and shift levels.
#include <array>
#include <string>

#include "ImageAssembly.h"

namespace zarvo::bench {

inline KeyTexts RealisticKeyTexts() {
  static const std::array<const char*, 44> kSamples = {
      "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", ".",
      "Total[CR]", "Subtotal[CR]", "Cash[CR]", "Void[Delay5]Item[CR]", "Dept 1[Separator]Dept 11",
      "PLU[Delay2]0042[CR]", "Qty[[x]][CR]", "Refund[Caps][CR]", "No Sale", "Clerk[Separator]Manager[CR]",
      "[F1]", "[F2]", "[F10]", "[F12]", "[ArrowUp]", "[ArrowDown]", "[ArrowLeft]", "[ArrowRight]",
      "[PageUp]", "[PageDown]", "[Home]", "[End]", "[Ctrl][C]", "[Alt][F4]", "[PAD7][PAD8][PAD9]",
      "[Shift][T][o][t][a][l][Enter]", "[F1][Delay5][F2]", "[0E0][0F0][Mute]", "[PrintScreen]",
      "[PauseBreak]", "[ShiftLevel3]", "",
  };
  KeyTexts texts;
  for (std::size_t key = 0; key < texts.size(); ++key) texts[key] = kSamples[(key * 7) % kSamples.size()];
  return texts;
}

}  // namespace zarvo::bench
