#ifndef _WIN32
#include <unistd.h>

#include "Console.h"

namespace zarvo::cli {

// The arguments arrive as the bytes the shell passed, UTF-8 on any current system, and the streams are binary.
std::vector<std::string> PrepareConsole(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace zarvo::cli
#endif
