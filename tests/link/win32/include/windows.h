#pragma once
// The part of the Windows API the Win32 HID backend uses, declared as Windows declares it for 64-bit programs
// (DWORD and ULONG are 32 bits, WCHAR is a UTF-16 unit, the calls return FALSE and leave an error for
// GetLastError), so that the backend compiles on Linux against the fake in FakeWin32.cpp.
#include <cstdint>

using BOOL = int;
using BOOLEAN = unsigned char;
using CHAR = char;
using WCHAR = char16_t;
using USHORT = std::uint16_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using ULONG_PTR = std::uintptr_t;
using PVOID = void*;
using LPCSTR = const char*;
using HANDLE = void*;
using HWND = void*;

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  unsigned char Data4[8];
};
using LPGUID = GUID*;

#define TRUE 1
#define FALSE 0
#define WINAPI
#define NTAPI
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define OPEN_EXISTING 3u

#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_GEN_FAILURE 31u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_NO_MORE_ITEMS 259u
#define ERROR_DEVICE_NOT_CONNECTED 1167u
#define ERROR_INVALID_USER_BUFFER 1784u

extern "C" {
DWORD GetLastError();
void SetLastError(DWORD error);
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL CloseHandle(HANDLE handle);
}
