// Every dialog of the editor as the user sees it: each text whole inside its control, no control over another
// (group boxes frame others and are left out of that), everything inside the dialog. The layouts were made in
// dialog units of a font with base units 6 x 13; the dialog font must give those, or the labels run under the
// edit boxes next to them.
// ZARVO_DIALOG_SNAPSHOTS=<folder> also saves a picture of each dialog there, for a look at them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "KeyboardSettings.h"
#include "ReaderSettings.h"
#include "ScriptedUserInterface.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CKeyWordTable.h"
#include "dialogs/CSelectKeyboard.h"
#include "dialogs/DialogFont.h"
#include "dialogs/NumberDialog.h"
#include "settings/CMREdit.h"
#include "settings/CProperty.h"
#include "transfer/CSelectPort.h"
#include "typing/CInputASCIICode.h"
#include "typing/CInputSCanCode.h"
#include "view/ToolbarIcons.h"

namespace zarvo {
namespace {

KeyboardImage FreshImage(std::int32_t model) {
  KeyboardImage image{};
  ResetImage(image, model);
  return image;
}

struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<QDialog>()> make;
};

std::string Describe(const QWidget* widget) {
  std::string text = widget->metaObject()->className();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) text += " \"" + label->text().toStdString() + "\"";
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    text += " \"" + button->text().toStdString() + "\"";
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) text += " \"" + group->title().toStdString() + "\"";
  if (!widget->objectName().isEmpty()) text += " " + widget->objectName().toStdString();
  return text;
}

// The width the widget's own text needs, as its font renders it; 0 for a widget without a text of its own.
int NeededWidth(const QWidget* widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->text().isEmpty()) return 0;
    return metrics.horizontalAdvance(label->text()) + 2 * label->margin();
  }
  // A check box or radio button needs its mark, the gap and its text: the style's own measure of it.
  if (qobject_cast<const QCheckBox*>(widget) != nullptr || qobject_cast<const QRadioButton*>(widget) != nullptr) {
    return widget->sizeHint().width();
  }
  // A push button's text between the frame's margins (the style's minimum button width is not the text's need).
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    return metrics.horizontalAdvance(button->text()) + 8;
  }
  // A group box's title sits in its top edge, with a little room at each end.
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    if (group->title().isEmpty()) return 0;
    return metrics.horizontalAdvance(group->title()) + 16;
  }
  return 0;
}

const DialogCase kDialogs[] = {
    {"Select Communication Port", [] { return std::make_unique<CSelectPort>(); }},
    {"Put Delay Time", [] { return std::make_unique<CDelayTime>(); }},
    {"Put Shift Level Code", [] { return std::make_unique<CShiftLevel>(); }},
    {"Input ASCII Code", [] { return std::make_unique<CInputASCIICode>(nullptr, [](const QString&) {}); }},
    {"Input Scan Code", [] { return std::make_unique<CInputSCanCode>(); }},
    {"Config KB properties (TQ480)",
     [] {
       return std::make_unique<CProperty>(ReadKeyboardSettings(FreshImage(kModelTQ480), kModelTQ480, PortType::Ps2));
     }},
    {"Config KB properties (MV110 on PS/2, with the RS232 port)",
     [] {
       return std::make_unique<CProperty>(ReadKeyboardSettings(FreshImage(kModelMV110), kModelMV110, PortType::Ps2));
     }},
    {"Config MR properties",
     [] {
       static testing::ScriptedUserInterface messages;
       return std::make_unique<CMREdit>(ReadReaderSettings(FreshImage(kModelTQ480)), messages);
     }},
    {"Special Function Key Word Table", [] { return std::make_unique<CKeyWordTable>(); }},
    {"Select Keyboard", [] { return std::make_unique<CSelectKeyboard>(); }},
    {"About Zarvo", [] { return std::make_unique<CAboutDlg>(ProgramIcon()); }},
};

// What of a control the user sees: a check box or radio button is its mark and its line of text, centred in a
// rectangle that the layouts let reach a unit into the next one; every other control is its whole rectangle.
QRect Seen(const QWidget* control) {
  const bool check = qobject_cast<const QCheckBox*>(control) != nullptr;
  if (!check && qobject_cast<const QRadioButton*>(control) == nullptr) return control->geometry();
  QStyleOptionButton option;
  option.initFrom(control);
  const QRect mark = control->style()->subElementRect(
      check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, control);
  const int lineHeight = control->fontMetrics().height();
  const QRect line(0, (control->height() - lineHeight) / 2, control->width(), lineHeight);
  return mark.united(line).translated(control->pos());
}

TEST(DialogFitTest, TheDialogFontHasTheBaseUnitsTheLayoutsWereMadeFor) {
  const QtDialogUnits units(DialogFont());
  EXPECT_EQ(units.BaseX(), kDesignBaseX);
  EXPECT_EQ(units.BaseY(), kDesignBaseY);
  EXPECT_EQ(QFontInfo(DialogFont()).family().toStdString(), kDialogFontFamily)
      << "the project's set-up installs it";
}

TEST(DialogFitTest, EveryTextFitsItsControlAndNoControlsOverlap) {
  const char* snapshots = std::getenv("ZARVO_DIALOG_SNAPSHOTS");
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QDialog> dialog = c.make();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    if (snapshots != nullptr) {
      QString file = QString::fromLatin1(c.name);
      file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
      dialog->grab().save(QDir(QString::fromLocal8Bit(snapshots)).filePath(file + QStringLiteral(".png")));
    }

    std::vector<QWidget*> controls;
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible() && !child->isWindow()) controls.push_back(child);
    }
    ASSERT_FALSE(controls.empty());
    const QRect client = dialog->rect();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const QWidget* control = controls[i];
      SCOPED_TRACE(Describe(control));
      EXPECT_TRUE(client.contains(control->geometry()))
          << "at " << control->x() << "," << control->y() << " " << control->width() << "x" << control->height()
          << " in a dialog of " << client.width() << "x" << client.height();
      EXPECT_LE(NeededWidth(control), control->width()) << "the text is cut or runs out of its control";
      if (qobject_cast<const QGroupBox*>(control) != nullptr) continue;
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const QWidget* other = controls[j];
        if (qobject_cast<const QGroupBox*>(other) != nullptr) continue;
        const QRect a = Seen(control);
        const QRect b = Seen(other);
        EXPECT_FALSE(a.intersects(b)) << "overlaps " << Describe(other) << ": " << a.x() << "," << a.y() << " "
                                      << a.width() << "x" << a.height() << " and " << b.x() << "," << b.y() << " "
                                      << b.width() << "x" << b.height();
      }
    }
  }
}

// The number edits of Put Delay Time and Put Shift Level Code show their largest number whole beside their
// up/down arrows.
TEST(DialogFitTest, NumberEditsShowTheirLargestNumber) {
  const std::pair<std::unique_ptr<NumberDialog>, const char*> dialogs[] = {
      {std::make_unique<CDelayTime>(), "100"},
      {std::make_unique<CShiftLevel>(), "9"},
  };
  for (const auto& [dialog, largest] : dialogs) {
    SCOPED_TRACE(largest);
    dialog->show();
    QLineEdit* edit = dialog->Edit();
    const QRect text = edit->contentsRect().marginsRemoved(edit->textMargins());
    // Qt's line edit keeps two more pixels on each side of the text.
    EXPECT_GE(text.width() - 4, edit->fontMetrics().horizontalAdvance(QString::fromLatin1(largest)));
  }
}

}  // namespace
}  // namespace zarvo
