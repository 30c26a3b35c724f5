// The whole view rendered offscreen into an image: the real canvas puts pixels where the picture says.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <optional>

#include "ViewTestFixture.h"
#include "view/QtCanvas.h"

namespace zarvo::testing {
namespace {

class ViewRenderTest : public WidgetViewTest {
 protected:
  QImage Render() {
    QImage image(Widget().size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    Widget().render(&image);
    // For a look at the picture: ZARVO_VIEW_SNAPSHOT=/tmp/view.png
    if (const char* path = std::getenv("ZARVO_VIEW_SNAPSHOT")) image.save(QString::fromLocal8Bit(path));
    return image;
  }

  static bool IsDark(QRgb pixel) { return qGray(pixel) < 100; }

  // Mean x of the dark pixels in columns [from, to) of the content line's text rows.
  static std::optional<double> InkCentre(const QImage& image, int from, int to) {
    double sum = 0;
    int count = 0;
    for (int y = 331; y < 346; ++y)
      for (int x = from; x < to; ++x)
        if (IsDark(image.pixel(x, y))) {
          sum += x;
          ++count;
        }
    if (count == 0) return std::nullopt;
    return sum / count;
  }
};

TEST_F(ViewRenderTest, WholeViewLandsOnTheImage) {
  const QImage image = Render();
  const QRgb grey = qRgb(220, 220, 220);
  const struct {
    const char* what;
    int x, y;
    QRgb colour;
  } pixels[] = {
      {"background", 790, 390, grey},
      {"background inside the keyboard frame", 40, 290, grey},
      {"keyboard frame, black", 30, 150, qRgb(0, 0, 0)},
      {"keyboard frame, white", 29, 150, qRgb(255, 255, 255)},
      {"keyboard frame bottom", 300, 300, qRgb(0, 0, 0)},
      {"content line border", 95, 340, qRgb(0, 0, 0)},
      {"content line border right", 699, 340, qRgb(0, 0, 0)},
      {"content line inside", 690, 340, qRgb(255, 255, 255)},
      {"caret", 101, 347, qRgb(0, 0, 0)},
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(image.pixel(p.x, p.y), p.colour);
  }
  // Something is written in the legend and the key information lines.
  int ink = 0;
  for (int x = 10; x < 80; ++x)
    for (int y = 310; y < 326; ++y) ink += IsDark(image.pixel(x, y)) ? 1 : 0;
  EXPECT_GT(ink, 20) << "\"Key Name:\" should leave ink";
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0)) << "the client area's outline";
}

TEST_F(ViewRenderTest, ContentLineCharactersStandSevenPixelsApart) {
  SelectedText() = "I         I";
  const QImage image = Render();
  const auto first = InkCentre(image, 98, 105);
  const auto second = InkCentre(image, 98 + 70, 105 + 70);
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_NEAR(*second - *first, 70.0, 0.01);
  EXPECT_FALSE(InkCentre(image, 106, 98 + 70).has_value()) << "the blanks between leave no ink";
}

TEST_F(ViewRenderTest, ViewFontIsAMonospaceFace) {
  EXPECT_TRUE(Widget().Font().IsMonospaceFace());
  EXPECT_TRUE(Widget().Font().RawFont().isValid());
}

// The progress display's texts: "Arial" or its metric twin, normal weight, in a 16-pixel cell, not the view's
// bold monospace face. Arial's advance widths in units of 2048 to the em: "1" is 1139 and "%" 1821, so "100%" is
// 5238 units, 2.558 em.
TEST(ProgressFaceTest, ArialOrItsMetricTwinInASixteenPixelCell) {
  const QFont font = ProgressFont();
  const QFontInfo info(font);
  EXPECT_TRUE(info.family() == "Arial" || info.family() == "Liberation Sans" || info.family() == "Arimo")
      << info.family().toStdString();
  EXPECT_EQ(info.weight(), QFont::Normal);
  EXPECT_FALSE(info.fixedPitch());
  const QFontMetrics metrics(font);
  EXPECT_LE(metrics.height(), 16);
  EXPECT_GE(metrics.height(), 15) << "the largest size that fits the cell";
  EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("100%")), 2.558 * info.pixelSize(), 1.5);

  // Drawn through the canvas: ink only inside the text's cell, on the grey background it fills.
  QImage image(300, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    ViewFont viewFont;
    QtCanvas canvas(painter, viewFont);
    canvas.ProgressText(10, 10, "100%", Rgb{0, 0, 0}, Rgb{220, 220, 220});
  }
  const int right = 10 + metrics.horizontalAdvance(QStringLiteral("100%"));
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const bool inCell = x >= 10 && x < right && y >= 10 && y < 26;
      if (!inCell) {
        ASSERT_EQ(pixel, qRgb(255, 255, 255)) << x << "," << y;
      } else if (qGray(pixel) < 100) {
        ++ink;
      }
    }
  }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(image.pixel(right - 1, 11), qRgb(220, 220, 220)) << "the background reaches the end of the text";
}

}  // namespace
}  // namespace zarvo::testing
