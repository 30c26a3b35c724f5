#include "dialogs/DialogUnits.h"

#include <QFontMetrics>
#include <QStringList>

namespace zarvo {

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average width of the 52 letters, rounded, as the dialog manager measures a dialog font.
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = std::max(1, (letters / 26 + 1) / 2);
  baseY_ = std::max(1, metrics.height());
}

QFont DialogFont() {
  QFont font;
  font.setFamilies({QString::fromLatin1(kDialogFontFamily), QStringLiteral("MS Sans Serif")});
  // Pixels, not points: the layouts are in pixels of a 96 dots per inch screen, whatever the screen reports.
  font.setPixelSize(kDialogFontPixelSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace zarvo
