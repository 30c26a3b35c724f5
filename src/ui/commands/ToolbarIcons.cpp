/*
 * Paints the toolbar pictures and the program icon with QPainter at run time instead of loading
 * image files. Draw picks a picture for each command id from small shape helpers such as the page,
 * folder, floppy, keyboard, arrow and letters. Picture draws it on a transparent pixmap of kSize
 * pixels, and ToolbarIcon wraps that pixmap as an icon. Command ids without a case get a blank
 * transparent picture. ProgramIcon reuses the keyboard helper at 16 and 32 pixels by scaling the
 * painter.
 */
#include "commands/ToolbarIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace zarvo {
namespace {

constexpr int kSize = 16;
const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBlue(0, 0, 160);
const QColor kRed(192, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kGrey(128, 128, 128);
const QColor kYellow(240, 200, 40);

// Small letters on the buttons; a pixel font size keeps them the same on every screen.
void Letters(QPainter& painter, const QRect& box, const QString& text, const QColor& colour, int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  // Without antialiasing the small letters stay crisp on a 16 pixel picture.
  font.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(box, Qt::AlignCenter, text);
}

void Page(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
  // These two lines draw the fold of the dog-eared corner cut off by the polygon.
  p.drawLine(10, 1, 10, 4);
  p.drawLine(10, 4, 13, 4);
}

void Folder(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kYellow);
  p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(5, 4), QPoint(6, 5), QPoint(12, 5), QPoint(12, 13), QPoint(1, 13)}));
  p.setBrush(QColor(250, 225, 110));
  p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(12, 13), QPoint(1, 13)}));
}

void Floppy(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kBlue);
  p.drawRect(1, 1, 13, 13);
  p.setBrush(kPaper);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(kGrey);
  p.drawRect(4, 9, 7, 5);
}

// A keyboard outline with a row of keys; used by several buttons and the program icon.
void Keyboard(QPainter& p, const QRect& body) {
  p.setPen(kInk);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(body);
  // With no pen the keys are only filled, so each covers exactly keyWidth by 1 pixels.
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  const int keyWidth = std::max(1, body.width() / 8);
  for (int row = 0; row < 2; ++row) {
    // For the program icon's body QRect(0, 4, 15, 9), keyWidth is 1 and right() is 14, so x runs
    // 2, 4, …, 12: six keys per row. The rows lie at y 6 and 9.
    for (int x = body.left() + 2; x + keyWidth <= body.right() - 1; x += keyWidth + 1) {
      p.drawRect(x, body.top() + 2 + row * 3, keyWidth, 1);
    }
  }
  // This is the space bar, a one pixel bar two rows above the bottom edge.
  p.drawRect(body.left() + 3, body.bottom() - 2, body.width() - 6, 1);
}

void Arrow(QPainter& p, bool intoKeyboard) {
  Keyboard(p, QRect(1, 8, 14, 7));
  p.setPen(QPen(intoKeyboard ? kRed : kGreen, 2));
  p.drawLine(8, 1, 8, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(intoKeyboard ? kRed : kGreen);
  // The head pointing down ends at y 8, the keyboard's top, for Write. For Read the tip at y 0
  // points away from the keyboard.
  if (intoKeyboard) {
    p.drawPolygon(QPolygon({QPoint(4, 4), QPoint(12, 4), QPoint(8, 8)}));
  } else {
    p.drawPolygon(QPolygon({QPoint(4, 4), QPoint(12, 4), QPoint(8, 0)}));
  }
}

void Draw(QPainter& p, CommandId id) {
  using namespace command;
  const QRect all(0, 0, kSize, kSize);
  switch (id) {
    case New:
      Page(p);
      break;
    case Load:
      Folder(p);
      break;
    case Save:
      Floppy(p);
      break;
    case Rs232Protocol:
      p.setPen(kInk);
      p.setBrush(kGrey);
      p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(14, 4), QPoint(12, 11), QPoint(3, 11)}));
      p.setPen(kPaper);
      // The two staggered rows of dots are five pins at x 3 to 11 and four at x 4 to 10.
      for (int x = 3; x <= 11; x += 2) p.drawPoint(x, 6);
      for (int x = 4; x <= 10; x += 2) p.drawPoint(x, 9);
      break;
    case KeyboardProperties:
      Keyboard(p, QRect(0, 5, 15, 8));
      p.setPen(kRed);
      p.drawLine(11, 0, 15, 4);
      p.drawLine(10, 1, 14, 5);
      break;
    case ReaderProperties:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(0, 3, 15, 10);
      p.setPen(Qt::NoPen);
      p.setBrush(kInk);
      p.drawRect(1, 5, 14, 3);
      p.setBrush(kBlue);
      p.drawRect(2, 10, 6, 1);
      break;
    case ReadFromKeyboard:
      Arrow(p, false);
      break;
    case WriteIntoKeyboard:
      Arrow(p, true);
      break;
    case ClearKey:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(1, 1, 13, 13);
      p.setPen(QPen(kRed, 2));
      p.drawLine(4, 4, 11, 11);
      p.drawLine(11, 4, 4, 11);
      break;
    case SetAsciiMode:
      Letters(p, all, QStringLiteral("A"), kBlue, 13);
      break;
    case SetScanCodeMode:
      Letters(p, all, QStringLiteral("SC"), kGreen, 9);
      break;
    case InsertCapsCode:
      Letters(p, all, QStringLiteral("Aa"), kInk, 10);
      break;
    case InsertDelayTime:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawEllipse(1, 1, 13, 13);
      p.drawLine(8, 8, 8, 3);
      p.drawLine(8, 8, 11, 8);
      break;
    case EnterLevelSeparator:
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawRect(7, 1, 2, 14);
      p.drawRect(2, 7, 4, 2);
      p.drawRect(10, 7, 4, 2);
      break;
    case EnterShiftLevel:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 8), QPoint(11, 8), QPoint(11, 14), QPoint(5, 14),
                              QPoint(5, 8), QPoint(1, 8)}));
      break;
    case SelectScanCode:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(1, 1, 13, 13);
      for (int y = 4; y <= 11; y += 3) p.drawLine(4, y, 11, y);
      p.setPen(kBlue);
      // The blue line is drawn over the middle of the three grey rows (y 4, 7 and 10) to mark it
      // as the selected one.
      p.drawLine(3, 7, 12, 7);
      break;
    case EnterAsciiCode:
      Letters(p, all, QStringLiteral("#"), kBlue, 13);
      break;
    case SwitchAsciiDisplay:
      Letters(p, all, QStringLiteral("09"), kRed, 9);
      break;
    // Other commands keep the blank transparent pixmap.
    default:
      break;
  }
}

QPixmap Picture(CommandId id) {
  QPixmap pixmap(kSize, kSize);
  // The fill is needed because a new QPixmap's content is undefined; unpainted pixels then show
  // the toolbar behind them.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  Draw(painter, id);
  return pixmap;
}

}  // namespace

QIcon ToolbarIcon(CommandId id) { return QIcon(Picture(id)); }

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // At 32 pixels the scale is 2, so the same 16-unit coordinates fill the larger pixmap.
    painter.scale(size / 16.0, size / 16.0);
    Keyboard(painter, QRect(0, 4, 15, 9));
    // The icon holds both sizes and picks the one closest to the size requested.
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace zarvo
