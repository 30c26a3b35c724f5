#pragma once
// What the command line needs of the system's console, one file per system: the arguments as UTF-8 text, standard
// streams that pass bytes through unchanged, and whether a person is watching standard error.
#include <string>
#include <vector>

namespace zarvo::cli {

// Called once at the start of main; the arguments, program name first, as UTF-8.
std::vector<std::string> PrepareConsole(int argc, char** argv);
bool StandardErrorIsTerminal();

// From here on Ctrl-C and SIGTERM (on Windows Ctrl-C, Ctrl-Break and closing the console) only ask the running
// transfers to stop before their next package, so none is cut off in the middle of one; a second one ends the
// program at once. For commands that write keyboards, which then say what each keyboard holds.
void CatchStopRequests();
bool StopRequested();
// The exit status of a run that was stopped so: the shell's for SIGINT.
inline constexpr int kExitStopped = 130;

}  // namespace zarvo::cli
