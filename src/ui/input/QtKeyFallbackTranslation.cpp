// Without native key codes the key's position is rebuilt from Qt's key: a character goes to the US keycap that
// carries it (shifted or not), and the keypad modifier tells the keypad from the main block.
#include "input/KeyTranslation.h"

namespace zarvo {
namespace {

// One row of the main-block table: a Qt key and the input code of the keycap it is on. A digit and
// its shifted character share a code, so Key_1 and Key_Exclam both give 2.
struct QtKeyPosition {
  int qtKey;
  int inputCode;
};

// Keys of the main block, and the keys that exist only once.
constexpr QtKeyPosition kMainBlock[] = {
    {Qt::Key_Escape, 1},     {Qt::Key_1, 2},          {Qt::Key_Exclam, 2},       {Qt::Key_2, 3},
    {Qt::Key_At, 3},         {Qt::Key_3, 4},          {Qt::Key_NumberSign, 4},   {Qt::Key_4, 5},
    {Qt::Key_Dollar, 5},     {Qt::Key_5, 6},          {Qt::Key_Percent, 6},      {Qt::Key_6, 7},
    {Qt::Key_AsciiCircum, 7}, {Qt::Key_7, 8},         {Qt::Key_Ampersand, 8},    {Qt::Key_8, 9},
    {Qt::Key_Asterisk, 9},   {Qt::Key_9, 10},         {Qt::Key_ParenLeft, 10},   {Qt::Key_0, 11},
    {Qt::Key_ParenRight, 11}, {Qt::Key_Minus, 12},    {Qt::Key_Underscore, 12},  {Qt::Key_Equal, 13},
    {Qt::Key_Plus, 13},      {Qt::Key_Backspace, 14}, {Qt::Key_Tab, 15},         {Qt::Key_Backtab, 15},
    {Qt::Key_Q, 16},         {Qt::Key_W, 17},         {Qt::Key_E, 18},           {Qt::Key_R, 19},
    {Qt::Key_T, 20},         {Qt::Key_Y, 21},         {Qt::Key_U, 22},           {Qt::Key_I, 23},
    {Qt::Key_O, 24},         {Qt::Key_P, 25},         {Qt::Key_BracketLeft, 26}, {Qt::Key_BraceLeft, 26},
    {Qt::Key_BracketRight, 27}, {Qt::Key_BraceRight, 27}, {Qt::Key_Return, 28},  {Qt::Key_Control, 29},
    {Qt::Key_A, 30},         {Qt::Key_S, 31},         {Qt::Key_D, 32},           {Qt::Key_F, 33},
    {Qt::Key_G, 34},         {Qt::Key_H, 35},         {Qt::Key_J, 36},           {Qt::Key_K, 37},
    {Qt::Key_L, 38},         {Qt::Key_Semicolon, 39}, {Qt::Key_Colon, 39},       {Qt::Key_Apostrophe, 40},
    {Qt::Key_QuoteDbl, 40},  {Qt::Key_QuoteLeft, 41}, {Qt::Key_AsciiTilde, 41},  {Qt::Key_Shift, 42},
    {Qt::Key_Backslash, 43}, {Qt::Key_Bar, 43},       {Qt::Key_Z, 44},           {Qt::Key_X, 45},
    {Qt::Key_C, 46},         {Qt::Key_V, 47},         {Qt::Key_B, 48},           {Qt::Key_N, 49},
    {Qt::Key_M, 50},         {Qt::Key_Comma, 51},     {Qt::Key_Less, 51},        {Qt::Key_Period, 52},
    {Qt::Key_Greater, 52},   {Qt::Key_Slash, 53},     {Qt::Key_Question, 53},    {Qt::Key_Alt, 56},
    {Qt::Key_Space, 57},     {Qt::Key_CapsLock, 58},  {Qt::Key_F1, 59},          {Qt::Key_F2, 60},
    {Qt::Key_F3, 61},        {Qt::Key_F4, 62},        {Qt::Key_F5, 63},          {Qt::Key_F6, 64},
    {Qt::Key_F7, 65},        {Qt::Key_F8, 66},        {Qt::Key_F9, 67},          {Qt::Key_F10, 68},
    {Qt::Key_NumLock, 69},   {Qt::Key_ScrollLock, 70}, {Qt::Key_F11, 87},        {Qt::Key_F12, 88},
    {Qt::Key_Enter, 96},     {Qt::Key_Print, 99},     {Qt::Key_AltGr, 100},      {Qt::Key_Home, 102},
    {Qt::Key_Up, 103},       {Qt::Key_PageUp, 104},   {Qt::Key_Left, 105},       {Qt::Key_Right, 106},
    {Qt::Key_End, 107},      {Qt::Key_Down, 108},     {Qt::Key_PageDown, 109},   {Qt::Key_Insert, 110},
    {Qt::Key_Delete, 111},   {Qt::Key_VolumeMute, 113}, {Qt::Key_VolumeDown, 114}, {Qt::Key_VolumeUp, 115},
    {Qt::Key_PowerOff, 116}, {Qt::Key_Pause, 119},    {Qt::Key_Meta, 125},       {Qt::Key_Super_L, 125},
    {Qt::Key_Super_R, 126},  {Qt::Key_Menu, 127},     {Qt::Key_Calculator, 140}, {Qt::Key_Sleep, 142},
    {Qt::Key_WakeUp, 143},   {Qt::Key_LaunchMail, 155}, {Qt::Key_Favorites, 156}, {Qt::Key_Back, 158},
    {Qt::Key_Forward, 159},  {Qt::Key_MediaNext, 163}, {Qt::Key_MediaTogglePlayPause, 164},
    {Qt::Key_MediaPrevious, 165}, {Qt::Key_MediaStop, 166}, {Qt::Key_HomePage, 172}, {Qt::Key_Refresh, 173},
    {Qt::Key_Search, 217},
};

// Keys with the keypad modifier. Digits and the point mean Num Lock is on; the navigation keys mean it is off.
struct KeypadPosition {
  int qtKey;
  int inputCode;
  // True for the keypad digits and the point. False for the navigation keys and for the operators.
  bool numLockOn;
};

// This table is searched before kMainBlock when the keypad modifier is set, so Key_Up gives 72
// with that modifier and 103 from the main block without it. Code 82 appears twice, as Key_0 and
// as Key_Insert, because one keycap sends either one.
constexpr KeypadPosition kKeypad[] = {
    {Qt::Key_0, 82, true},         {Qt::Key_1, 79, true},        {Qt::Key_2, 80, true},
    {Qt::Key_3, 81, true},         {Qt::Key_4, 75, true},        {Qt::Key_5, 76, true},
    {Qt::Key_6, 77, true},         {Qt::Key_7, 71, true},        {Qt::Key_8, 72, true},
    {Qt::Key_9, 73, true},         {Qt::Key_Period, 83, true},   {Qt::Key_Insert, 82, false},
    {Qt::Key_End, 79, false},      {Qt::Key_Down, 80, false},    {Qt::Key_PageDown, 81, false},
    {Qt::Key_Left, 75, false},     {Qt::Key_Clear, 76, false},   {Qt::Key_Right, 77, false},
    {Qt::Key_Home, 71, false},     {Qt::Key_Up, 72, false},      {Qt::Key_PageUp, 73, false},
    {Qt::Key_Delete, 83, false},   {Qt::Key_Asterisk, 55, false}, {Qt::Key_Plus, 78, false},
    {Qt::Key_Minus, 74, false},    {Qt::Key_Slash, 98, false},   {Qt::Key_Enter, 96, false},
    {Qt::Key_Comma, 121, false},   {Qt::Key_Equal, 117, false},
};

}  // namespace

// The key is found by a linear scan: the keypad table first when Qt set the keypad modifier, then
// the main block. The first row with the same Qt key decides.
std::optional<KeyEvent> QtKeyFallbackTranslation::ToKeyEvent(const KeyEventFacts& event) const {
  KeyEvent key = BaseKeyEvent(event);
  // Qt's key tells whether a keypad key typed its digit or moved, which is all the keypad needs to know.
  if (event.modifiers.testFlag(Qt::KeypadModifier)) {
    // A key with the keypad modifier that is not in kKeypad falls through to the main-block search
    // below.
    for (const KeypadPosition& keypad : kKeypad) {
      if (keypad.qtKey == event.qtKey) {
        key.position = keypad.inputCode;
        // keypadDigits tells the core directly whether the key typed a digit or moved, instead of
        // passing on a Num Lock state.
        key.keypadDigits = keypad.numLockOn;
        return key;
      }
    }
  }
  for (const QtKeyPosition& main : kMainBlock) {
    if (main.qtKey == event.qtKey) {
      key.position = main.inputCode;
      // Set to false explicitly, so a main-block key never reports keypad digits.
      key.keypadDigits = false;
      return key;
    }
  }
  // A key found in neither table is still returned, with no position set here and with the press,
  // modifiers and text from BaseKeyEvent. This backend never gives an empty result.
  return key;
}

}  // namespace zarvo
