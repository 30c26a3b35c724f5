#pragma once
// What the command line needs of the system's console, one file per system: the arguments as UTF-8 text, standard
// streams that pass bytes through unchanged, and whether a person is watching standard error.
#include <string>
#include <vector>

namespace zarvo::cli {

// Called once at the start of main; the arguments, program name first, as UTF-8.
std::vector<std::string> PrepareConsole(int argc, char** argv);
bool StandardErrorIsTerminal();

}  // namespace zarvo::cli
