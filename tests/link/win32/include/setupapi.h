/*
 * Declares the SetupAPI list, enumeration and detail calls so the backend compiles against the
 * fake: a list from SetupDiGetClassDevsA is walked by index with SetupDiEnumDeviceInterfaces, each
 * found interface's path comes from SetupDiGetDeviceInterfaceDetailA, and
 * SetupDiDestroyDeviceInfoList releases the list.
 */
#pragma once
// SetupAPI's device interface enumeration, as the 64-bit Windows headers declare it (see windows.h here).
#include <windows.h>

using HDEVINFO = void*;

#define DIGCF_PRESENT 0x00000002u
#define DIGCF_DEVICEINTERFACE 0x00000010u

struct SP_DEVINFO_DATA;

struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  ULONG_PTR Reserved;
};

struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
  DWORD cbSize;
  // One character only: the record is allocated larger to hold the whole path, while cbSize holds
  // just the fixed part, 8 bytes in a 64-bit program.
  CHAR DevicePath[1];
};

extern "C" {
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND parent, DWORD flags);
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO list, SP_DEVINFO_DATA* deviceInfo, const GUID* interfaceClass, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* interfaceData);
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* interfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize,
                                      DWORD* requiredSize, SP_DEVINFO_DATA* deviceInfo);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO list);
}
