// The editor program: real platform services around CZarvoApp.
#include <QApplication>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CZarvoApp.h"
#include "CZarvoDoc.h"
#include "LockKeys.h"
#include "QtEditorDialogs.h"
#include "QtProfileSettings.h"
#include "QtUserInterfaceServices.h"
#include "StartupProbe.h"

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zarvo"));

  zarvo::QtProfileSettings profile;
  zarvo::QtUserInterfaceServices services;
  zarvo::QtEditorDialogs dialogs;
  std::unique_ptr<zarvo::LockKeys> lockKeys = zarvo::CreateSystemLockKeys();

  std::vector<std::string> arguments;
  const QStringList qtArguments = QApplication::arguments();
  for (qsizetype i = 1; i < qtArguments.size(); ++i) arguments.push_back(zarvo::ToBytes(qtArguments[i]));

  zarvo::CZarvoApp editor({profile, services, dialogs, *lockKeys}, zarvo::CurrentDirectory());
  services.SetParentWindow(&editor.MainFrame());
  dialogs.SetParentWindow(&editor.MainFrame());

  zarvo::StartupProbe probe(editor.MainFrame(), sinceStart);
  if (!editor.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
