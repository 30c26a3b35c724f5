// The built editor as a program: start-up with the stored model and a command-line file, and its screenshot mode.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <iterator>
#include <vector>

#include "TempFolder.h"

#ifdef ZARVO_EDITOR_PATH

namespace zarvo {
namespace {

class EditorProcessTest : public ::testing::Test {
 protected:
  struct Run {
    int exitCode = -1;
    std::string output;
  };

  // Runs the editor offscreen in the private folder with a private profile; it ends itself after its first paint.
  Run RunEditor(const QStringList& arguments, const QString& mode, const QString& value) {
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), In(QStringLiteral("config")));
    environment.insert(mode, value);
    editor.setProcessEnvironment(environment);
    editor.setWorkingDirectory(QString::fromStdString(folder.Path()));
    editor.start(QStringLiteral(ZARVO_EDITOR_PATH), arguments);
    Run run;
    if (!editor.waitForFinished(60000)) {
      editor.kill();
      editor.waitForFinished();
      return run;
    }
    run.exitCode = editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -1;
    run.output = editor.readAllStandardOutput().toStdString();
    return run;
  }

  void StoreModelCode(int code) {
    const QString dir = In(QStringLiteral("config/Local AppWizard-Generated Applications"));
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile profile(dir + QStringLiteral("/Zarvo.conf"));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(QStringLiteral("[OVCKeyboard]\nTavish=%1\n").arg(code).toUtf8());
  }

  QString In(const QString& name) const { return QString::fromStdString(folder / name.toStdString()); }

  testing::TempFolder folder;
};

TEST_F(EditorProcessTest, StartsWithTheStoredModelOrTheCommandLineFile) {
  struct Case {
    const char* what;
    int storedCode;  // 0: no profile yet
    QStringList arguments;
    std::string caption;
  };
  // Named with Qt's window-title marker, which the caption must show as it is.
  QFile empty(In(QStringLiteral("empty[*].tpl")));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  const Case cases[] = {
      {"first start", 0, {}, "Template : TQ480"},
      {"stored MV110", 2017, {}, "Template : MV110"},
      {"command-line file", 2015, {empty.fileName()}, "empty[*].tpl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.storedCode != 0) StoreModelCode(c.storedCode);
    const Run run = RunEditor(c.arguments, QStringLiteral("ZARVO_STARTUP_REPORT"), QStringLiteral("1"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("first paint after "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("caption: " + c.caption + " - Orvane  Programmable Keyboard\n"), std::string::npos)
        << run.output;
  }
}

TEST_F(EditorProcessTest, ScreenshotModeSavesThePaintedMainWindow) {
  const QString path = In(QStringLiteral("shot.png"));
  const Run run = RunEditor({}, QStringLiteral("ZARVO_SCREENSHOT"), path);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find(path.toStdString()), std::string::npos) << run.output;
  const QImage shot(path);
  ASSERT_FALSE(shot.isNull());
  EXPECT_GE(shot.width(), 760);
  EXPECT_GE(shot.height(), 370);

  // The keyboard view's own picture has fixed places, in its client pixels; how far down the view starts depends on
  // the menu bar and toolbar of the style in use, so the view is looked for by them.
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(220, 220, 220);
  const struct {
    const char* what;
    int x, y;
    QRgb colour;
  } viewPixels[] = {
      {"client area outline", 0, 0, black},
      {"keyboard frame, black", 30, 150, black},
      {"keyboard frame, white", 29, 150, white},
      {"keyboard frame bottom", 300, 300, black},
      {"inside the keyboard frame", 40, 290, grey},
      {"content line border", 95, 340, black},
      {"content line border right", 699, 340, black},
      {"content line inside", 690, 340, white},
      {"background", 750, 360, grey},
  };
  std::vector<int> viewTops;
  for (int top = 0; top + 361 <= shot.height(); ++top) {
    const bool all = std::all_of(std::begin(viewPixels), std::end(viewPixels), [&](const auto& p) {
      return shot.pixel(p.x, top + p.y) == p.colour;
    });
    if (all) viewTops.push_back(top);
  }
  ASSERT_EQ(viewTops.size(), 1u) << "the keyboard view's frame and content line should be in the picture once";
  // Below the menu bar and the toolbar.
  EXPECT_GT(viewTops[0], 20);
}

}  // namespace
}  // namespace zarvo

#endif
