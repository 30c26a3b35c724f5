#pragma once
// A browser's KeyboardEvent.code names a key by its position on a US board, as the editor's key events do with Linux
// input codes: this is the one table between the two.
#include <string_view>

namespace zarvo {

// The Linux input code of the position ("KeyA" is 30, "Numpad7" is 71); 0 for a code the PC keyboard has not.
int PositionOfBrowserCode(std::string_view code);

}  // namespace zarvo
