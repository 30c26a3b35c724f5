#include "dialogs/CKeyWordTable.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "KeyWordReference.h"
#include "dialogs/DialogFont.h"

namespace zarvo {
namespace {

// The reference's tab counts were chosen for one font's word widths, and no font and tab width satisfy them all:
// " [Forward]" has three tabs and " [Space]" two, although "Forward" is the wider word in every font. So each key
// word line gets tab stops of its own that bring its last tab to the description column, while the text keeps its
// tabs exactly as they are (a copy from the box is the reference itself).
void LineUpDescriptions(QTextEdit& box) {
  const QFontMetricsF metrics(box.font());
  QTextCursor cursor(box.document());
  for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    const bool header = block.blockNumber() == 0;
    if (!header && !text.startsWith(QStringLiteral(" ["))) continue;
    const qsizetype firstTab = text.indexOf(QLatin1Char('\t'));
    if (firstTab <= 0) continue;
    qsizetype tabs = 0;
    while (firstTab + tabs < text.size() && text[firstTab + tabs] == QLatin1Char('\t')) ++tabs;
    // The stops lie evenly between the end of the word and the column, so each tab of the line moves right.
    const qreal wordEnd = metrics.horizontalAdvance(text.left(firstTab));
    QList<QTextOption::Tab> stops;
    for (qsizetype k = 1; k <= tabs; ++k) {
      const qreal position = wordEnd + (CKeyWordTable::kDescriptionX - wordEnd) * static_cast<qreal>(k) /
                                           static_cast<qreal>(tabs);
      stops.append(QTextOption::Tab(position, QTextOption::LeftTab));
    }
    QTextBlockFormat format = block.blockFormat();
    format.setTabPositions(stops);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
  }
}

}  // namespace

CKeyWordTable::CKeyWordTable(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(true);
  setFont(DialogFont());
  const QtDialogUnits units(font());

  text_ = new QTextEdit(this);
  text_->setObjectName(QStringLiteral("control%1").arg(kTextId));
  // The text box is placed in pixels, not dialog units: left 10, top 10, right 600, bottom 480.
  text_->setGeometry(10, 10, 590, 470);
  text_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setAcceptRichText(false);
  text_->setTabStopDistance(kTabStopWidth);
  // Plain text, so the tabs and the runs of blanks reach the box as they are.
  const std::string& reference = KeyWordReferenceText();
  text_->setPlainText(QString::fromLatin1(reference.data(), static_cast<qsizetype>(reference.size())));
  LineUpDescriptions(*text_);
  text_->setReadOnly(true);
  // Read-only still lets the user select with the mouse or the keyboard and copy.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  setFixedSize(units.Size(408, 300));
}

}  // namespace zarvo
