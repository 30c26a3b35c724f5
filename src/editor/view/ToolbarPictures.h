#pragma once
// The toolbar's pictures and the program's small keyboard, drawn by the program itself on any canvas: the desktop
// paints them into its icons, the page into its toolbar buttons, so both show the same pictures and the editor
// needs no image files.
#include "commands/CommandIds.h"
#include "view/Canvas.h"

namespace zarvo {

// Each picture fills a square of this many pixels from (0, 0); what it leaves untouched is transparent.
inline constexpr int kToolbarPictureSize = 16;

// The picture of a toolbar command; nothing for a command without one.
void DrawToolbarPicture(Canvas& canvas, CommandId id);
// True when the command has a picture of its own.
bool HasToolbarPicture(CommandId id);

// The program's icon in the same 16-pixel square: a keyboard (scaled by the caller for larger sizes).
void DrawProgramPicture(Canvas& canvas);

}  // namespace zarvo
