// ZARVO_TRANSCRIPT=1 promises every message box text on standard output. Every box goes through the one message
// service, the dialogs' own messages included, and each kind of question keeps its buttons when it is transcribed.
#include "app/Transcript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "ScriptedUserInterface.h"
#include "app/QtEditorDialogs.h"
#include "typing/CInputASCIICode.h"

namespace zarvo {
namespace {

// Records which kind of box each call would show.
class RecordingServices final : public UserInterfaceServices {
 public:
  void ShowMessage(std::string_view text, MessageIcon, std::string_view) override {
    shown.push_back("OK: " + std::string(text));
  }
  QuestionAnswer AskYesNoCancel(std::string_view text, std::string_view) override {
    shown.push_back("Yes/No/Cancel: " + std::string(text));
    return QuestionAnswer::No;
  }
  bool AskYesNo(std::string_view text, std::string_view) override {
    shown.push_back("Yes/No: " + std::string(text));
    return true;
  }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskTextTemplatePath(const TextTemplateDialogRequest&) override { return std::nullopt; }

  std::vector<std::string> shown;
};

TEST(TranscriptTest, EachBoxIsWrittenOnceAndShownWithItsOwnButtons) {
  RecordingServices shown;
  TranscribedUserInterface transcribed(shown);
  ::testing::internal::CaptureStdout();
  transcribed.Warn("Track2 prefix string error!");
  transcribed.ShowMessage("Can't open the KB driver", MessageIcon::Stop, kEditorCaption);
  EXPECT_TRUE(transcribed.AskYesNo("2 bytes too many.\nSave anyway?", kEditorCaption));
  EXPECT_EQ(transcribed.AskYesNoCancel("Save changes to Template?", kEditorCaption), QuestionAnswer::No);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "message: Track2 prefix string error!\n"
            "stop message: Can't open the KB driver\n"
            "question: 2 bytes too many.\\nSave anyway?\n"
            "question: Save changes to Template?\n");
  const std::vector<std::string> expected = {
      "OK: Track2 prefix string error!",
      "OK: Can't open the KB driver",
      "Yes/No: 2 bytes too many.\nSave anyway?",
      "Yes/No/Cancel: Save changes to Template?",
  };
  EXPECT_EQ(shown.shown, expected);
}

// Runs `act` on the modal dialog once it is open; whatever happens, no dialog is left open to block the test.
void WhenModal(std::function<void(QWidget&)> act) {
  QTimer::singleShot(0, [act] {
    const QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      ADD_FAILURE() << "no modal dialog is open";
      return;
    }
    act(*modal);
    if (modal != nullptr && modal->isVisible()) qobject_cast<QDialog*>(modal.data())->reject();
  });
}

// The dialogs' own messages reach the editor's message service, and so the transcript: the reader's field check
// and the ASCII code's range message.
TEST(TranscriptTest, DialogMessagesGoThroughTheEditorsService) {
  testing::ScriptedUserInterface shown;
  TranscribedUserInterface transcribed(shown);
  QtEditorDialogs dialogs;
  dialogs.SetMessageServices(&transcribed);
  ::testing::internal::CaptureStdout();

  WhenModal([](QWidget& dialog) {
    auto* prefix = dialog.findChild<QLineEdit*>(QStringLiteral("control1041"));
    ASSERT_NE(prefix, nullptr);
    prefix->setFocus();
    QTest::keyClicks(prefix, QStringLiteral("[QZ"));
    QTest::keyClick(prefix, Qt::Key_Return);
  });
  ReaderSettings values{};
  EXPECT_TRUE(dialogs.EditReaderProperties(values));

  WhenModal([](QWidget& dialog) {
    auto* code = dialog.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(CInputASCIICode::kEditId));
    ASSERT_NE(code, nullptr);
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("0"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open for another number";
  });
  EXPECT_EQ(dialogs.AskAsciiCode(), std::nullopt);

  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "message: Track2 prefix string error!\n"
            "message: Enter an integer between 1 and 240.\n");
  EXPECT_EQ(shown.Messages(),
            (std::vector<std::string>{"Track2 prefix string error!", "Enter an integer between 1 and 240."}));
  for (const testing::ShownItem& item : shown.Shown()) {
    EXPECT_EQ(item.icon, MessageIcon::Exclamation);
    EXPECT_EQ(item.caption, "Zarvo");
  }
}

// Scripts read the progress lines as "progress: open:<title>", "progress: step:<n>", "progress: close".
TEST(TranscriptTest, ProgressStepsAreWrittenAsScriptsReadThem) {
  using Kind = TransferProgressEvent::Kind;
  struct Case {
    TransferProgressEvent event;
    const char* line;
  };
  const Case cases[] = {
      {{Kind::Open, "Reading data from keyboard", 0}, "progress: open:Reading data from keyboard\n"},
      {{Kind::Step, {}, 1}, "progress: step:1\n"},
      {{Kind::Step, {}, 64}, "progress: step:64\n"},
      {{Kind::Close, {}, 64}, "progress: close\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    TranscriptLine("progress", DescribeProgress(c.event));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
  }
}

}  // namespace
}  // namespace zarvo
