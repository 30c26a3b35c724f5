// The key word table of the Help menu: its one text box, what the user can and cannot do in it, how it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <optional>
#include <sstream>
#include <QTimer>
#include <functional>

#include "../model/ExpectedKeyWordReference.h"
#include "app/QtEditorDialogs.h"
#include "dialogs/CKeyWordTable.h"
#include "dialogs/DialogFont.h"

namespace zarvo {
namespace {

QTextEdit* TextBox(const QWidget& dialog) {
  return dialog.findChild<QTextEdit*>(QStringLiteral("control%1").arg(CKeyWordTable::kTextId));
}

std::string Shown(const QTextEdit& box) { return box.toPlainText().toStdString(); }

TEST(KeyWordTableTest, OneReadOnlyScrollingBoxHoldsTheReference) {
  CKeyWordTable dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Special Function Key Word Table");
  EXPECT_TRUE(dialog.isModal());
  QTextEdit* box = TextBox(dialog);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box, dialog.TextControl());
  EXPECT_EQ(dialog.findChildren<QTextEdit*>().size(), 1);
  EXPECT_EQ(Shown(*box), testing::kExpectedKeyWordReference);
  EXPECT_TRUE(box->isReadOnly());
  EXPECT_EQ(box->geometry(), QRect(QPoint(10, 10), QPoint(599, 479)));
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_NE(box->frameShape(), QFrame::NoFrame);
  // 408 x 300 dialog units of the dialog's own font.
  EXPECT_EQ(dialog.font(), DialogFont());
  const QtDialogUnits units(dialog.font());
  EXPECT_EQ(dialog.size(), units.Size(408, 300));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST(KeyWordTableTest, TypingChangesNothingButSelectingAndScrollingWork) {
  CKeyWordTable dialog;
  dialog.show();
  QTextEdit* box = TextBox(dialog);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  struct Typing {
    const char* what;
    std::function<void()> type;
  };
  const Typing typings[] = {
      {"letters", [box] { QTest::keyClicks(box, "abc [F1]"); }},
      {"Enter", [box] { QTest::keyClick(box, Qt::Key_Return); }},
      {"Tab", [box] { QTest::keyClick(box, Qt::Key_Tab); }},
      {"Backspace", [box] { QTest::keyClick(box, Qt::Key_Backspace); }},
      {"Delete", [box] { QTest::keyClick(box, Qt::Key_Delete); }},
      {"cut", [box] { QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier); }},
      {"paste", [box] { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
      {"delete a selection", [box] {
         QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(box, Qt::Key_Delete);
       }},
  };
  for (const Typing& typing : typings) {
    SCOPED_TRACE(typing.what);
    typing.type();
    EXPECT_EQ(Shown(*box), testing::kExpectedKeyWordReference);
    EXPECT_TRUE(dialog.isVisible()) << "the box keeps Enter and Tab; only Escape ends the table";
  }

  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box->textCursor().selectedText().size(), box->toPlainText().size());

  QScrollBar* scroll = box->verticalScrollBar();
  EXPECT_GT(scroll->maximum(), 0) << "the reference is longer than the box";
  // The keyboard moves through the text, and the box scrolls to keep the place in view.
  for (const auto& [key, toEnd] : {std::pair{Qt::Key_End, true}, std::pair{Qt::Key_Home, false}}) {
    SCOPED_TRACE(toEnd ? "Ctrl+End" : "Ctrl+Home");
    QTest::keyClick(box, key, Qt::ControlModifier);
    EXPECT_EQ(toEnd, scroll->value() > scroll->maximum() / 2);
    EXPECT_TRUE(box->viewport()->rect().contains(box->cursorRect()));
  }
  EXPECT_EQ(Shown(*box), testing::kExpectedKeyWordReference);
}

// Every description starts at the same x: the header's and those of all the key word lines, whatever number of
// tabs the reference gives each. The x is read from the box's own layout of each line; the key word's width is
// measured with the font's metrics and must end at least a blank before it.
TEST(KeyWordTableTest, EveryDescriptionStartsInOneColumn) {
  CKeyWordTable dialog;
  dialog.show();
  QTextEdit* box = TextBox(dialog);
  ASSERT_NE(box, nullptr);
  QTextDocument* document = box->document();
  const QFontMetricsF metrics(box->font());
  std::optional<qreal> column;
  int lines = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (block.blockNumber() != 0 && !text.startsWith(QStringLiteral(" ["))) continue;
    SCOPED_TRACE(text.toStdString());
    const qsizetype firstTab = text.indexOf(QLatin1Char('\t'));
    const qsizetype lastTab = text.lastIndexOf(QLatin1Char('\t'));
    ASSERT_GT(firstTab, 0);
    document->documentLayout()->blockBoundingRect(block);  // lays the line out
    ASSERT_GT(block.layout()->lineCount(), 0);
    const qreal x = block.layout()->lineAt(0).cursorToX(static_cast<int>(lastTab + 1));
    if (!column) column = x;
    EXPECT_NEAR(x, *column, 0.5);
    EXPECT_GE(x - metrics.horizontalAdvance(text.left(firstTab)), metrics.horizontalAdvance(QLatin1Char(' ')));
    ++lines;
  }
  // The header and every key word line of the reference.
  std::istringstream reference(testing::kExpectedKeyWordReference);
  int expectedLines = 1;
  for (std::string line; std::getline(reference, line);) expectedLines += line.rfind(" [", 0) == 0 ? 1 : 0;
  EXPECT_EQ(lines, expectedLines);
  EXPECT_EQ(Shown(*box), testing::kExpectedKeyWordReference) << "the tabs stay as they are";
}

// Shows the table through the editor's dialog service and does `act` once it runs modally; a failure leaves no
// dialog behind, so the blocking call returns.
bool ShowAndAct(const std::function<void(QWidget*)>& act) {
  bool wasOpen = false;
  QTimer::singleShot(0, [&wasOpen, act] {
    const QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      ADD_FAILURE() << "no modal dialog is open";
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) dialog->reject();
      }
      return;
    }
    wasOpen = modal->windowTitle() == QStringLiteral("Special Function Key Word Table");
    act(modal);
    if (modal != nullptr && modal->isVisible()) {
      ADD_FAILURE() << "the key word table is still open";
      qobject_cast<QDialog*>(modal.data())->done(QDialog::Rejected);
    }
  });
  QtEditorDialogs dialogs;
  dialogs.ShowKeyWordTable();
  return wasOpen;
}

TEST(KeyWordTableTest, EscapeAndTheCloseBoxEndIt) {
  const std::pair<const char*, std::function<void(QWidget*)>> endings[] = {
      {"Escape in the text box", [](QWidget* dialog) {
         QTextEdit* box = TextBox(*dialog);
         ASSERT_NE(box, nullptr);
         EXPECT_EQ(Shown(*box), testing::kExpectedKeyWordReference);
         QTest::keyClick(box, Qt::Key_Escape);
       }},
      {"close box", [](QWidget* dialog) { dialog->close(); }},
  };
  for (const auto& [what, end] : endings) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(ShowAndAct(end));
  }
}

}  // namespace
}  // namespace zarvo
