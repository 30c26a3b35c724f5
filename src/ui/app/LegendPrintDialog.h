#pragma once
// Template > Print Legends: the sheet's options beside a preview of its pages, then Qt's print dialog (a printer,
// or a PDF file). The sheet itself is the core's (src/legends), the same the command line and the page make; this
// only draws it with QPainter.
#include <QDialog>
#include <string>

#include "LegendSheet.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;

namespace zarvo {

class LegendPreview;

// Draws legend sheet pages on a painter whose units are millimetres, text in DejaVu Sans placed by the sheet's
// own metrics.
class QtLegendCanvas final : public legends::LegendCanvas {
 public:
  explicit QtLegendCanvas(QPainter& painter) : painter_(painter) {}
  void BeginPage(double, double) override {}
  void Line(const legends::SheetLine& line) override;
  void Rect(const legends::SheetRect& rect) override;
  void Text(const legends::SheetText& text) override;
  void EndPage() override {}

 private:
  QPainter& painter_;
};

// Prints every page of `sheet` (or the range the user chose) on `printer`; false when the printer cannot be
// painted on.
bool PrintLegendSheet(const legends::LegendSheet& sheet, QPrinter& printer);

class LegendPrintDialog final : public QDialog {
 public:
  LegendPrintDialog(legends::LegendTemplate source, std::string date, QWidget* parent = nullptr);
  const legends::LegendSheet& Sheet() const { return sheet_; }

 private:
  void Rebuild();
  void ShowPage(int page);
  void Print();

  legends::LegendTemplate source_;
  std::string date_;
  legends::LegendSheet sheet_;
  int page_ = 0;
  QComboBox* label_ = nullptr;
  QComboBox* arrange_ = nullptr;
  QComboBox* paper_ = nullptr;
  QDoubleSpinBox* pitch_ = nullptr;
  QDoubleSpinBox* inset_ = nullptr;
  QCheckBox* keepBlank_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  LegendPreview* preview_ = nullptr;
};

}  // namespace zarvo
