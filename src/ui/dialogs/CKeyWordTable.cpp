#include "dialogs/CKeyWordTable.h"

#include <QTextEdit>

#include "KeyWordReference.h"
#include "dialogs/DialogUnits.h"

namespace zarvo {

CKeyWordTable::CKeyWordTable(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());
  const DialogUnits units(font());

  text_ = new QTextEdit(this);
  text_->setObjectName(QStringLiteral("control%1").arg(kTextId));
  // The text box is placed in pixels, not dialog units: left 10, top 10, right 600, bottom 480.
  text_->setGeometry(10, 10, 590, 470);
  text_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setAcceptRichText(false);
  // The entries line up with tabs meant for half-inch tab stops, the usual default of a rich text box.
  text_->setTabStopDistance(text_->logicalDpiX() / 2.0);
  // Plain text, so the tabs and the runs of blanks reach the box as they are.
  const std::string& reference = KeyWordReferenceText();
  text_->setPlainText(QString::fromLatin1(reference.data(), static_cast<qsizetype>(reference.size())));
  text_->setReadOnly(true);
  // Read-only still lets the user select with the mouse or the keyboard and copy.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  setFixedSize(units.Size(408, 300));
}

}  // namespace zarvo
