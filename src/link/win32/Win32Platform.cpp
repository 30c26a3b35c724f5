/*
 * Answers the platform questions of OsPlatform from the running Windows. It reads the version
 * record that GetVersionExA fills in, and takes the platform identifier from a fresh copy of that
 * same record. For emulation, it looks up IsWow64Process in kernel32 at run time and treats a
 * missing function as not emulated.
 */
#ifdef _WIN32
#include "win32/Win32Platform.h"

#include <windows.h>

namespace zarvo {

std::optional<OsVersionRecord> Win32Platform::WindowsVersionRecord() {
  OSVERSIONINFOA info{};
  // GetVersionExA reads the size field to learn which structure it was handed, so it must be set
  // before the call.
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return std::nullopt;
  return OsVersionRecord{static_cast<int>(info.dwPlatformId), static_cast<int>(info.dwMajorVersion),
                         static_cast<int>(info.dwMinorVersion)};
}

// Each call asks the system for a new record; when none can be read, the answer is nullopt rather
// than a guessed identifier.
std::optional<int> Win32Platform::PlatformIdentifier() {
  const auto record = WindowsVersionRecord();
  if (!record) return std::nullopt;
  return record->platformId;
}

EmulationAnswer Win32Platform::IsWow64() {
  using IsWow64Function = BOOL(WINAPI*)(HANDLE, PBOOL);
  HMODULE kernel = GetModuleHandleA("kernel32");
  // GetProcAddress gives every function one type; the detour through a function without arguments is the cast
  // the compiler accepts as deliberate.
  const FARPROC found = kernel ? GetProcAddress(kernel, "IsWow64Process") : nullptr;
  auto function = reinterpret_cast<IsWow64Function>(reinterpret_cast<void (*)()>(found));
  if (!function) return EmulationAnswer::NotEmulated;
  BOOL emulated = FALSE;
  // When the call itself fails, CheckFailed is returned, so callers can tell a failed check from a
  // clear no.
  if (!function(GetCurrentProcess(), &emulated)) return EmulationAnswer::CheckFailed;
  return emulated ? EmulationAnswer::Emulated : EmulationAnswer::NotEmulated;
}

}  // namespace zarvo
#endif
