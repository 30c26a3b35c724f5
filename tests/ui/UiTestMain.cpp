#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <cstdlib>

#include "TempFolder.h"

// Widgets need a QApplication; every run gets its own settings folder so parallel runs and the developer's own
// editor settings never see each other.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const zarvo::testing::TempFolder settingsDir("zarvo-ui-settings");
  if (settingsDir.Path().empty()) return 1;
  setenv("XDG_CONFIG_HOME", settingsDir.Path().c_str(), 1);
  const QString settingsPath = QString::fromLocal8Bit(settingsDir.Path());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsPath);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);
  QApplication app(argc, argv);
  // Tests close editor windows; that must not end anything.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
