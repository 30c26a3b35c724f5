#pragma once

#include <QIcon>

#include "commands/CommandIds.h"

namespace zarvo {

// The toolbar's 16x16 pictures, drawn by the program itself so the editor needs no image files at run time.
QIcon ToolbarIcon(CommandId id);

// The program's icon: a small keyboard.
QIcon ProgramIcon();

}  // namespace zarvo
