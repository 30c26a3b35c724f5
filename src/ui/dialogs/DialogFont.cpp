#include "dialogs/DialogFont.h"

#include <QFontMetrics>
#include <QStringList>

namespace zarvo {
namespace {

DialogUnits Measure(const QFont& font) {
  const QFontMetrics metrics(font);
  return DialogUnits::FromFontMeasures(metrics.horizontalAdvance(QString::fromLatin1(kDialogUnitLetters)),
                                       metrics.height());
}

}  // namespace

QtDialogUnits::QtDialogUnits(const QFont& font) : DialogUnits(Measure(font)) {}

QFont DialogFont() {
  QFont font;
  font.setFamilies({QString::fromLatin1(kDialogFontFamily), QStringLiteral("MS Sans Serif")});
  // Pixels, not points: the layouts are in pixels of a 96 dots per inch screen, whatever the screen reports.
  font.setPixelSize(kDialogFontPixelSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace zarvo
