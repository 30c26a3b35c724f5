#include "view/ToolbarIcons.h"

#include <QPainter>
#include <QPixmap>

#include "view/QtCanvas.h"
#include "view/ToolbarPictures.h"
#include "view/ViewFont.h"

namespace zarvo {
namespace {

// The pictures draw no text, but the canvas is made with the view's face.
const ViewFont& PictureFont() {
  static const ViewFont font;
  return font;
}

}  // namespace

QIcon ToolbarIcon(CommandId id) {
  QPixmap pixmap(kToolbarPictureSize, kToolbarPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QtCanvas canvas(painter, PictureFont());
  DrawToolbarPicture(canvas, id);
  return QIcon(pixmap);
}

QIcon ProgramIcon() {
  QPixmap pixmap(kToolbarPictureSize, kToolbarPictureSize);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    QtCanvas canvas(painter, PictureFont());
    DrawProgramPicture(canvas);
  }
  // The larger size is the same picture with every pixel doubled, so its outlines stay whole pixels.
  QIcon icon(pixmap);
  icon.addPixmap(pixmap.scaled(2 * kToolbarPictureSize, 2 * kToolbarPictureSize, Qt::IgnoreAspectRatio,
                               Qt::FastTransformation));
  return icon;
}

}  // namespace zarvo
