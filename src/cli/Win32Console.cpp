#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "Console.h"

namespace zarvo::cli {
namespace {

UINT originalOutputCodePage = 0;

void RestoreOutputCodePage() {
  if (originalOutputCodePage != 0) SetConsoleOutputCP(originalOutputCodePage);
}

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

std::string Utf8(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
  narrow.pop_back();  // the terminator
  return narrow;
}

}  // namespace

std::vector<std::string> PrepareConsole(int argc, char** argv) {
  // Output is the same bytes as on Linux: line ends stay LF, so a text template or a CSV sent to a file is the one
  // -o writes and a script compares it across systems; every program a technician uses today reads LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // File names in messages are UTF-8, so a console shows them in UTF-8 (as a Linux terminal does) for as long as
  // the program runs; the console's own code page is given back at the end.
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    const UINT current = GetConsoleOutputCP();
    if (current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      originalOutputCodePage = current;
      std::atexit(RestoreOutputCodePage);
    }
  }
  // The C runtime hands main the arguments in the ANSI code page, which loses every letter outside it; the wide
  // command line has them all.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool StandardErrorIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

namespace {
volatile LONG stopRequests = 0;

// The first request is taken (the transfers stop before their next package); the second one is left to the
// system, which ends the program.
BOOL WINAPI OnConsoleStop(DWORD) { return InterlockedIncrement(&stopRequests) == 1 ? TRUE : FALSE; }
}  // namespace

void CatchStopRequests() { SetConsoleCtrlHandler(OnConsoleStop, TRUE); }

bool StopRequested() { return InterlockedCompareExchange(&stopRequests, 0, 0) != 0; }

}  // namespace zarvo::cli
#endif
