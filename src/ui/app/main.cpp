// The editor program: real platform services around CZarvoApp.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CZarvoDoc.h"
#include "app/QtProfileSettings.h"
#include "app/CMainFrame.h"
#include "app/CZarvoApp.h"
#include "app/QtEditorDialogs.h"
#include "app/StartupProbe.h"
#include "app/Transcript.h"
#include "dialogs/QtUserInterfaceServices.h"
#include "input/LockKeys.h"
#include "system/ConnectionDiagnosis.h"
#include "system/SystemLinkBackends.h"

namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// ZARVO_PORT=ps2 or usb answers the port question in advance, for scripts and screenshot runs.
std::optional<int> PresetPortAnswer() {
  const char* value = std::getenv("ZARVO_PORT");
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  if (std::strcmp(value, "ps2") == 0) return 0;
  if (std::strcmp(value, "usb") == 0) return 1;
  std::fprintf(stderr, "Zarvo: ZARVO_PORT is \"%s\", not ps2 or usb; asking for the port instead\n", value);
  return std::nullopt;
}

constexpr const char* kHelpText =
    "Usage: Zarvo [OPTIONS] [TEMPLATE]\n"
    "Zarvo: the editor of programmable point-of-sale keyboard templates. It asks which link the keyboard is on\n"
    "(PS/2 or USB) and opens TEMPLATE, a template file, when one is given.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print this help and exit\n"
    "  --version      Print the version and exit\n"
    "  Qt's own options work as well, such as -platform offscreen or -style Fusion.\n"
    "\n"
    "Environment:\n"
    "  ZARVO_PORT            ps2 or usb: answers the port question in advance\n"
    "  ZARVO_HID_SIM         socket of a simulated USB keyboard (zarvo-kbsim --hid); USB goes there instead of\n"
    "                        hidraw\n"
    "  ZARVO_KBPORT          socket of the PS/2 port driver service (default /run/zarvo/kbport.sock)\n"
    "  ZARVO_TRANSCRIPT      set: every message box text, every step of the progress display and the outcome\n"
    "                        and duration of every Read and Write are printed on standard output\n"
    "  ZARVO_SCREENSHOT      FILE: save a screenshot of the main window after its first paint, then exit\n"
    "  ZARVO_STARTUP_REPORT  set: print the time to the first paint, the resident memory and the caption, then\n"
    "                        exit\n"
    "\n"
    "Exit status: 0 when the editor is closed or a start-up probe above has finished; another number when it\n"
    "ends on an error.\n";

// --help and --version are answered before Qt starts, so they work without a display (the manual page is made
// from them at build time).
bool AnswerInformationOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelpText, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs("Zarvo " ZARVO_VERSION "\n", stdout);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerInformationOption(argc, argv)) return 0;
  QElapsedTimer sinceStart;
  sinceStart.start();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zarvo"));

  zarvo::QtProfileSettings profile;
  zarvo::QtUserInterfaceServices shownServices;
  zarvo::TranscribedUserInterface transcribedServices(shownServices);
  const bool transcript = EnvironmentSet("ZARVO_TRANSCRIPT");
  zarvo::UserInterfaceServices& services =
      transcript ? static_cast<zarvo::UserInterfaceServices&>(transcribedServices) : shownServices;
  zarvo::QtEditorDialogs dialogs;
  dialogs.SetMessageServices(&services);
  std::unique_ptr<zarvo::LockKeys> lockKeys = zarvo::CreateSystemLockKeys();

  // The keyboard: the simulator's sockets when ZARVO_HID_SIM / ZARVO_KBPORT name them, the real devices otherwise.
  zarvo::SystemLinkBackends backends;
  zarvo::KeyboardLinkPlatform keyboardLink{backends.Services(), [](int exitCode) {
                                             std::fflush(nullptr);
                                             std::_Exit(exitCode);
                                           }};
  // After "There is no TQ series keyboard connected!": why, and what to do, as the command line says it.
  keyboardLink.explainNoUsbKeyboard = [&backends] {
    std::string cause;
    for (const std::string& line : zarvo::ExplainNoUsbKeyboard(backends.Services().hid)) {
      cause += (cause.empty() ? "" : "\n") + line;
    }
    return cause;
  };
  keyboardLink.explainNoPortDriver = [] { return zarvo::ExplainNoPortService(); };
  const std::optional<int> portAnswer = PresetPortAnswer();
  if (portAnswer) dialogs.AnswerPortQuestion(*portAnswer);
  // The start-up probes end the program after its first paint with nobody there to answer the port question:
  // unless it was answered in advance, they run without the keyboard link.
  const bool probing = EnvironmentSet("ZARVO_SCREENSHOT") || EnvironmentSet("ZARVO_STARTUP_REPORT");
  zarvo::KeyboardLinkPlatform* link = probing && !portAnswer ? nullptr : &keyboardLink;

  std::vector<std::string> arguments;
  const QStringList qtArguments = QApplication::arguments();
  for (qsizetype i = 1; i < qtArguments.size(); ++i) arguments.push_back(zarvo::ToBytes(qtArguments[i]));

  zarvo::CZarvoApp editor({profile, services, dialogs, *lockKeys, link}, zarvo::CurrentDirectory());
  shownServices.SetParentWindow(&editor.MainFrame());
  // Installed, the default text templates live in share/zarvo/templates beside the bin folder of the program.
  editor.Document().SetInstalledTemplateFolder(zarvo::ToBytes(
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zarvo/templates"))));
  dialogs.SetParentWindow(&editor.MainFrame());
  if (transcript && editor.Session().Transfer() != nullptr) zarvo::TranscribeTransfers(*editor.Session().Transfer());

  zarvo::StartupProbe probe(editor.MainFrame(), sinceStart);
  if (!editor.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
