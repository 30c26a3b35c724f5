#pragma once
// The dialogs' font and the dialog units measured with it (dialogs/DialogUnits.h), in Qt's rectangles.
#include <QFont>
#include <QRect>
#include <QSize>

#include "dialogs/DialogUnits.h"

namespace zarvo {

class QtDialogUnits : public DialogUnits {
 public:
  explicit QtDialogUnits(const QFont& font);

  QRect Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }
  QSize Size(int width, int height) const { return QSize(X(width), Y(height)); }
};

QFont DialogFont();

}  // namespace zarvo
