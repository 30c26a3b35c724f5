#pragma once

#include <cstdint>

namespace zarvo {

// Every command of the editor is named by one unsigned 16-bit number, shared by the menu, the toolbar, the
// shortcut table, the prompt strings and the handlers. The numbers are part of the program: keep them as they are.
using CommandId = std::uint16_t;

namespace command {

// Template menu
inline constexpr CommandId New = 57600;
inline constexpr CommandId Load = 57601;
inline constexpr CommandId Save = 57603;
inline constexpr CommandId SaveAs = 57604;
inline constexpr CommandId LoadDefault = 32795;
inline constexpr CommandId ImportText = 32774;
inline constexpr CommandId ExportText = 32798;
// A label for every key, at the keyboard's real size, for the relegendable caps.
inline constexpr CommandId PrintLegends = 32830;
inline constexpr CommandId Exit = 57665;

// Keyboard menu: one command per keyboard model
inline constexpr CommandId SelectTQ210 = 32818;
inline constexpr CommandId SelectTQ230 = 32819;
inline constexpr CommandId SelectTQ480 = 32811;
inline constexpr CommandId SelectMV130 = 32823;
inline constexpr CommandId SelectMV150 = 32821;
inline constexpr CommandId SelectMV110 = 32822;

// Key Edit menu
inline constexpr CommandId ClearKey = 32785;
inline constexpr CommandId SetAsciiMode = 32783;
inline constexpr CommandId SetScanCodeMode = 32784;
inline constexpr CommandId InsertCapsCode = 32788;
inline constexpr CommandId InsertDelayTime = 32789;
inline constexpr CommandId EnterLevelSeparator = 32790;
inline constexpr CommandId EnterShiftLevel = 32791;
inline constexpr CommandId EnterAsciiCode = 32801;
inline constexpr CommandId SwitchAsciiDisplay = 32807;
inline constexpr CommandId SelectScanCode = 32816;

// Configuration menu
inline constexpr CommandId ReadFromKeyboard = 32771;
inline constexpr CommandId WriteIntoKeyboard = 32772;
inline constexpr CommandId KeyboardProperties = 32773;
inline constexpr CommandId ReaderProperties = 32810;
// Toolbar only; no handler exists, so it always shows disabled.
inline constexpr CommandId Rs232Protocol = 32812;

// Testing menu
inline constexpr CommandId KeyboardOutput = 32797;

// View menu
inline constexpr CommandId ViewToolbar = 59392;
inline constexpr CommandId ViewStatusBar = 59393;

// Help menu
inline constexpr CommandId About = 57664;
inline constexpr CommandId KeyWordList = 32803;
inline constexpr CommandId KeyboardConnection = 32840;

// Key Edit menu, history and clipboard: they work on the whole template (undo, redo) or the selected key's content.
inline constexpr CommandId Undo = 57643;
inline constexpr CommandId Redo = 57644;
inline constexpr CommandId Cut = 57635;
inline constexpr CommandId Copy = 57634;
inline constexpr CommandId Paste = 57637;

// Taken by the shortcut table without a handler, so their keys never reach the keyboard view.
inline constexpr CommandId NextPane = 57680;
inline constexpr CommandId PreviousPane = 57681;

}  // namespace command
}  // namespace zarvo
