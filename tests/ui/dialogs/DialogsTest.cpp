// The editor's Qt dialogs: their texts, buttons and options, and the answers they give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

#include "app/QtEditorDialogs.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CSelectKeyboard.h"
#include "dialogs/CTextFileNamePath.h"
#include "dialogs/QtUserInterfaceServices.h"
#include "TempFolder.h"
#include "view/ToolbarIcons.h"

namespace zarvo {
namespace {

// Collects the text of every QLabel under the dialog in findChildren order and skips empty ones,
// so a test compares only the lines a user reads. A label that shows only a picture, such as the
// about box's icon, has no text and drops out.
std::vector<std::string> LabelTexts(const QWidget& dialog) {
  std::vector<std::string> texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
  }
  return texts;
}

// Closes whatever dialog is still up, so the blocking call that showed it returns.
void CloseDialog(QWidget* widget) {
  // A QDialog is ended with done(Rejected) so the exec() loop of the blocking call returns; any
  // other widget can only be hidden.
  if (auto* dialog = qobject_cast<QDialog*>(widget)) {
    dialog->done(QDialog::Rejected);
  } else {
    widget->hide();
  }
}

// Acts on the modal dialog that the next blocking call opens, once it runs its own event loop. A failure in there
// (no dialog, a missing button, a click that does not close it) is recorded and the dialog closed, so the blocking
// call returns and the test ends at once instead of waiting for CTest's time-out.
void WhenModal(std::function<void(QWidget*)> act) {
  // A zero-delay single shot runs only once control reaches an event loop, and that loop is the
  // modal loop of the blocking call made right after WhenModal. Arming it after that call would be
  // too late, because the call does not return while the dialog is open.
  QTimer::singleShot(0, [act] {
    // QPointer turns null if act deletes the dialog, so the visibility check below never reads a
    // destroyed widget.
    const QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      ADD_FAILURE() << "no modal dialog is open";
      // With no active modal widget, each visible top-level QDialog is still closed so that the
      // blocking call cannot hang.
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(widget) != nullptr && widget->isVisible()) CloseDialog(widget);
      }
      return;
    }
    // A working act ends the dialog itself. A dialog still visible afterwards means the click did
    // not close it, so that is recorded before the dialog is closed here.
    act(modal);
    if (modal != nullptr && modal->isVisible()) {
      ADD_FAILURE() << "the dialog \"" << modal->windowTitle().toStdString() << "\" is still open";
      CloseDialog(modal);
    }
  });
}

// Compares each push button's text with every '&' removed, so a mnemonic text such as "&Yes"
// matches "Yes". Returns the first match, or null when there is none.
QPushButton* ButtonNamed(QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text().remove('&') == text) return button;
  }
  return nullptr;
}

void Click(QAbstractButton* button, const std::string& what) {
  // A missing button becomes a recorded failure naming what was sought instead of a null
  // dereference. The dialog then stays open and WhenModal closes it.
  if (button == nullptr) {
    ADD_FAILURE() << "no button " << what;
    return;
  }
  button->click();
}

void ClickNamed(QWidget* dialog, const QString& text) { Click(ButtonNamed(dialog, text), text.toStdString()); }

void ClickStandard(QWidget* dialog, QMessageBox::StandardButton which) {
  // Only a QMessageBox has standard buttons. For any other dialog, or a button the box lacks,
  // Click gets null and names the button by its enum value.
  auto* box = qobject_cast<QMessageBox*>(dialog);
  Click(box != nullptr ? box->button(which) : nullptr, "standard button " + std::to_string(static_cast<int>(which)));
}

TEST(DialogsTest, SelectKeyboardAsksWithItsTwoLinesAndOnlyNoOrClosingRefuses) {
  CSelectKeyboard dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Keyboard");
  EXPECT_EQ(LabelTexts(dialog), (std::vector<std::string>{"Are you sure to select another keyboard?",
                                                          "This will clear the active template data !!!"}));
  EXPECT_EQ(dialog.YesButton()->text().toStdString(), "Yes");
  EXPECT_EQ(dialog.NoButton()->text().toStdString(), "No");

  struct Case {
    const char* what;
    std::function<void(QWidget*)> act;
    bool confirmed;
  };
  // Three ways to end the dialog. Only Yes confirms; No and closing the window both give false.
  const Case cases[] = {
      {"Yes", [](QWidget* d) { ClickNamed(d, "Yes"); }, true},
      {"No", [](QWidget* d) { ClickNamed(d, "No"); }, false},
      {"closed", [](QWidget* d) { d->close(); }, false},
  };
  QtEditorDialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // WhenModal is armed again before each call because its timer fires inside that call's modal
    // loop.
    WhenModal(c.act);
    EXPECT_EQ(dialogs.ConfirmModelChange(), c.confirmed);
  }
}

TEST(DialogsTest, AboutBoxShowsTheVersionAndClosesWithOk) {
  CAboutDlg dialog(ProgramIcon());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "About Zarvo");
  EXPECT_EQ(LabelTexts(dialog), (std::vector<std::string>{"Keyboard Editor Version 1.1.2.1"}));
  EXPECT_EQ(dialog.OkButton()->text().toStdString(), "OK");
  const auto* icon = dialog.findChild<QLabel*>(QStringLiteral("programIcon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());

  QtEditorDialogs dialogs;
  bool closed = false;
  // closed records that the modal found is the about box; the OK click must also end it, or
  // WhenModal reports it still open.
  WhenModal([&closed](QWidget* d) {
    closed = d->windowTitle() == QStringLiteral("About Zarvo");
    ClickNamed(d, "OK");
  });
  dialogs.ShowAbout();
  EXPECT_TRUE(closed);
}

TEST(DialogsTest, TextTemplateDialogIsAnOpenDialogWithImportOrExportButton) {
  testing::TempFolder folder;
  for (TextTemplateDirection direction : {TextTemplateDirection::Import, TextTemplateDirection::Export}) {
    const bool exporting = direction == TextTemplateDirection::Export;
    SCOPED_TRACE(exporting ? "export" : "import");
    CTextFileNamePath dialog(MakeTextTemplateDialogRequest(direction, folder.Path()));
    // Flag reads 1 for export and 0 for import. Both directions share the title, filter and open
    // mode and differ only in the accept button's label.
    EXPECT_EQ(dialog.Flag(), exporting ? 1 : 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Text File Template Import/Export");
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept).toStdString(), exporting ? "Export" : "Import");
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Text file template(*.txt)")});
    // Open mode with AnyFile: the dialog has an open layout yet accepts a name that does not
    // exist, as the click on new.txt below shows.
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
    const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // The file-name field starts out holding the filter pattern rather than a name.
    EXPECT_EQ(name->text().toStdString(), "*.txt");

    // The chosen file need not exist.
    dialog.selectFile(QStringLiteral("new.txt"));
    QPushButton* ok = ButtonNamed(&dialog, exporting ? "Export" : "Import");
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // ChosenPath joins the dialog's folder with the selected name.
    EXPECT_EQ(dialog.ChosenPath(), folder / "new.txt");
  }
}

TEST(DialogsTest, MessageBoxesCarryIconCaptionAndButtons) {
  struct Case {
    MessageIcon icon;
    QMessageBox::Icon shown;
  };
  const Case cases[] = {{MessageIcon::Exclamation, QMessageBox::Warning},
                        {MessageIcon::Stop, QMessageBox::Critical},
                        {MessageIcon::Information, QMessageBox::Information},
                        {MessageIcon::None, QMessageBox::NoIcon}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.icon));
    // For each of these four icons the box gets the matching QMessageBox icon, the given caption
    // and text, and a single OK button.
    auto box = QtUserInterfaceServices::BuildMessageBox("Wrong function word or scan code word!!", c.icon, "Zarvo",
                                                        nullptr);
    EXPECT_EQ(box->icon(), c.shown);
    EXPECT_EQ(box->windowTitle().toStdString(), "Zarvo");
    EXPECT_EQ(box->text().toStdString(), "Wrong function word or scan code word!!");
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  }
  auto question = QtUserInterfaceServices::BuildQuestionBox("Save changes to Template : TQ480?", "Zarvo", nullptr);
  // Cancel is the escape button, which is why closing the window further down answers Cancel.
  EXPECT_EQ(question->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(question->escapeButton(), question->button(QMessageBox::Cancel));
  EXPECT_EQ(question->windowTitle().toStdString(), "Zarvo");

  QtUserInterfaceServices services;
  struct Answer {
    QMessageBox::StandardButton button;
    QuestionAnswer answer;
  };
  for (const Answer& a : {Answer{QMessageBox::Yes, QuestionAnswer::Yes}, Answer{QMessageBox::No, QuestionAnswer::No},
                          Answer{QMessageBox::Cancel, QuestionAnswer::Cancel}}) {
    SCOPED_TRACE(static_cast<int>(a.answer));
    // Each standard button is clicked in the box that AskYesNoCancel shows, and it must come back
    // as the matching QuestionAnswer.
    WhenModal([a](QWidget* d) { ClickStandard(d, a.button); });
    EXPECT_EQ(services.AskYesNoCancel("Save changes to x?", "Zarvo"), a.answer);
  }
  WhenModal([](QWidget* d) { d->close(); });
  EXPECT_EQ(services.AskYesNoCancel("Save changes to x?", "Zarvo"), QuestionAnswer::Cancel);
}

TEST(DialogsTest, TheQuestionBeforeLosingDataHasYesAndNoWithNoByDefault) {
  auto box = QtUserInterfaceServices::BuildYesNoBox("Save anyway?", "Zarvo", nullptr);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
  // Both the default and the escape button are No, so Enter, Escape and closing the window all
  // answer false; only clicking Yes answers true.
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
  EXPECT_EQ(box->windowTitle().toStdString(), "Zarvo");
  EXPECT_EQ(box->text().toStdString(), "Save anyway?");

  QtUserInterfaceServices services;
  for (const auto& [button, answer] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
    SCOPED_TRACE(answer);
    WhenModal([button](QWidget* d) { static_cast<QMessageBox*>(d)->button(button)->click(); });
    EXPECT_EQ(services.AskYesNo("Save anyway?", "Zarvo"), answer);
  }
  WhenModal([](QWidget* d) { d->close(); });
  EXPECT_FALSE(services.AskYesNo("Save anyway?", "Zarvo"));
}

TEST(DialogsTest, TemplateFileDialogsListFilesWithoutExtension) {
  testing::TempFolder folder;
  // One name without an extension and one with, so the listing shows that the All Files filter
  // keeps a name that has no dot.
  for (const char* name : {"plain", "keys.tpl"}) folder.MakeFile(name);
  const QString folderPath = QString::fromStdString(folder.Path());
  FileDialogRequest request;
  request.title = "Open";
  request.startFolder = folder.Path();
  auto dialog = QtUserInterfaceServices::BuildFileDialog(request, false, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Open");
  EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("All Files (*.*)")});
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  auto* model = dialog->findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  // The spy is connected before show() so that a directoryLoaded emitted as the dialog appears is
  // not missed.
  QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
  dialog->show();
  // The model reads folders on a thread of its own and may report others (the parents) first.
  const auto folderLoaded = [&] {
    // Every recorded signal is searched, since a wait may return after only a parent folder's
    // load. Each wait allows ten seconds, and a timeout fails the test.
    return std::any_of(loaded.begin(), loaded.end(),
                       [&](const QList<QVariant>& arguments) { return arguments.value(0).toString() == folderPath; });
  };
  while (!folderLoaded()) ASSERT_TRUE(loaded.wait(10000));
  // Rows are read only after the folder's own load, so rowCount covers all its files. Sorting
  // removes any dependence on the model's order.
  const QModelIndex root = model->index(folderPath);
  QStringList listed;
  for (int row = 0; row < model->rowCount(root); ++row) listed << model->index(row, 0, root).data().toString();
  listed.sort();
  EXPECT_EQ(listed, (QStringList{QStringLiteral("keys.tpl"), QStringLiteral("plain")}));

  request.proposedName = "Template";
  // With proposedName set, the save dialog puts that name in the field as given and adds no
  // suffix.
  auto save = QtUserInterfaceServices::BuildFileDialog(request, true, nullptr);
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(save->defaultSuffix().isEmpty());
  const auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text().toStdString(), "Template");
}

TEST(DialogsTest, MessageTextsShowUtf8PathsAndOtherBytesOneByOne) {
  // Valid UTF-8 decodes as UTF-8. A byte that is not valid UTF-8 becomes the character with the
  // same code (0xE9 here). A stray 0xFF and an embedded NUL still give four characters for four
  // bytes.
  EXPECT_EQ(MessageText("caf\xC3\xA9.txt"), QString::fromUtf8("caf\xC3\xA9.txt"));
  EXPECT_EQ(MessageText("caf\xE9"), QString(QStringLiteral("caf")) + QChar(0xE9));
  EXPECT_EQ(MessageText(std::string_view("a\xFF\0b", 4)).size(), 4);
  // ToBytes and FromBytes must round-trip a UTF-8 path unchanged.
  EXPECT_EQ(FromBytes(ToBytes(QString::fromUtf8("/tmp/\xC3\xA9"))), QString::fromUtf8("/tmp/\xC3\xA9"));
}

}  // namespace
}  // namespace zarvo
