#pragma once
// The installer's application object: it has no window of its own, only the dialog whose start runs the sequence.
#include "SetupSystem.h"

namespace zarvo {

class CsetupApp {
 public:
  explicit CsetupApp(SetupSystem& system) : system_(system) {}
  void InitInstance();

 private:
  SetupSystem& system_;
};

}  // namespace zarvo
