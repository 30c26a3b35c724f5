#pragma once
// Texts of the main frame and of the small dialogs that both front ends show, the desktop's widgets and the page's
// HTML dialogs alike, so the two say the same. Latin-1, as every text of the core.
#include <string_view>

namespace zarvo::texts {

// The frame's caption after the template's title: "<title> - Orvane  Programmable Keyboard".
inline constexpr std::string_view kApplicationTitle = "Orvane  Programmable Keyboard";
// The status bar's message when no command or menu item is being pointed at.
inline constexpr std::string_view kIdlePrompt = "Ready";

inline constexpr std::string_view kSelectKeyboardCaption = "Select Keyboard";
inline constexpr std::string_view kSelectKeyboardFirstLine = "Are you sure to select another keyboard?";
inline constexpr std::string_view kSelectKeyboardSecondLine = "This will clear the active template data !!!";

inline constexpr std::string_view kAboutCaption = "About Zarvo";
inline constexpr std::string_view kAboutVersionLine = "Keyboard Editor Version 1.1.2.1";

// Help > Key Word List.
inline constexpr std::string_view kKeyWordTableCaption = "Special Function Key Word Table";

// The value dialogs of Enter ASCII Code and Select Scan Code.
inline constexpr std::string_view kAsciiCodeLabel = "ASCII code:";
inline constexpr std::string_view kAsciiCodeRange = "(1--240)";
inline constexpr std::string_view kScanCodeLabel = "Scan Code:";

}  // namespace zarvo::texts
