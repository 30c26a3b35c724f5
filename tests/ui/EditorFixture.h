#pragma once
// An editor built on doubles: in-memory profile, scripted questions and dialogs, settable lock keys, and a private
// start directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CZarvoDoc.h"
#include "FakeLockKeys.h"
#include "MemoryProfileSettings.h"
#include "ScriptedEditorDialogs.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "app/CMainFrame.h"
#include "app/CZarvoApp.h"

namespace zarvo::testing {

class EditorFixture : public ::testing::Test {
 protected:
  // Builds the editor; tests that need another stored model code or a command line call it themselves.
  bool StartEditor(std::vector<std::string> arguments = {}, bool show = false) {
    app = std::make_unique<CZarvoApp>(EditorPlatform{profile, ui, dialogs, lockKeys}, Folder());
    return app->InitInstance(arguments, show);
  }

  std::string Folder() const { return folder.Path(); }
  std::string PathIn(const std::string& name) const { return Folder() + "/" + name; }
  CZarvoDoc& Doc() { return app->Document(); }
  CMainFrame& Frame() { return app->MainFrame(); }
  std::string Caption() { return Frame().windowTitle().toStdString(); }

  void TearDown() override {
    if (app) app->Document().SetModifiedFlag(false);
    app.reset();
  }

  TempFolder folder;
  MemoryProfileSettings profile;
  ScriptedUserInterface ui;
  ScriptedEditorDialogs dialogs;
  FakeLockKeys lockKeys;
  std::unique_ptr<CZarvoApp> app;
};

}  // namespace zarvo::testing
