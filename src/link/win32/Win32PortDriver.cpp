/*
 * Opens the keyboard port driver's device for exclusive use and sends one request buffer through
 * DeviceIoControl on each Control call. Open closes any earlier handle first, so reopening never
 * leaks it. Control on a closed driver returns a default reply without touching the device.
 */
#ifdef _WIN32
#include "win32/Win32PortDriver.h"

#include <windows.h>

namespace zarvo {

Win32PortDriver::~Win32PortDriver() { Close(); }

bool Win32PortDriver::Open() {
  Close();
  // No sharing: the driver serves one editor at a time.
  HANDLE handle = CreateFileA("\\\\.\\KBport", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // INVALID_HANDLE_VALUE never reaches handle_, so a non-null handle_ always means an open device.
  if (handle == INVALID_HANDLE_VALUE) return false;
  handle_ = handle;
  return true;
}

void Win32PortDriver::Close() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

PortReply Win32PortDriver::Control(const PortBuffer& input) {
  PortReply reply;
  if (!handle_) return reply;
  // A writable copy, because DeviceIoControl takes a non-const input pointer.
  PortBuffer in = input;
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(static_cast<HANDLE>(handle_), kPortControlCode, in.data(),
                                  static_cast<DWORD>(in.size()), reply.output.data(),
                                  static_cast<DWORD>(reply.output.size()), &returned, nullptr);
  reply.succeeded = ok != FALSE;
  // Set even when the call failed, with whatever count the system wrote.
  reply.bytesReturned = returned;
  return reply;
}

}  // namespace zarvo
#endif
