// setup.exe: puts the keyboard port driver under the PS/2 keyboard. No window of its own; message boxes only.
#include <windows.h>

#include "CsetupApp.h"
#include "Win32SetupSystem.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zarvo::Win32SetupSystem system;
  zarvo::CsetupApp application(system);
  application.InitInstance();
  return 1;  // not reached: the sequence always ends the process with its own exit code
}
