/*
 * Draws the core's legend sheet with QPainter, both on a printer and in a preview widget, and runs
 * the dialog that picks the sheet's options. QtLegendCanvas turns each sheet line, rectangle and
 * text into painter calls in millimetre units; PrintLegendSheet and LegendPreview first scale the
 * painter (printer dots per millimetre, or the fit into the widget) and then call DrawLegendPage
 * for one page. The dialog rebuilds the whole sheet from its controls whenever any option changes,
 * and ShowPage then clamps the current page and refreshes the preview and paging buttons. Print
 * hands that same sheet to Qt's print dialog and then to PrintLegendSheet.
 */
#include "app/LegendPrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "app/Transcript.h"

namespace zarvo {

using namespace legends;

void QtLegendCanvas::Line(const SheetLine& line) {
  QPen pen(Qt::black);
  pen.setWidthF(line.width);
  // Qt measures a dash pattern in pen widths, so dividing by the width gives 1.5 mm dashes and 1.0
  // mm gaps for any width; a 0.25 mm line gets a pattern of 6 and 4 widths.
  if (line.dashed) pen.setDashPattern({1.5 / line.width, 1.0 / line.width});
  painter_.setPen(pen);
  painter_.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
}

void QtLegendCanvas::Rect(const SheetRect& rect) {
  const QRectF area(rect.x, rect.y, rect.w, rect.h);
  // Filled rectangles get no outline, so they cover exactly w by h and no more.
  if (rect.filled) {
    painter_.fillRect(area, Qt::black);
    return;
  }
  QPen pen(Qt::black);
  pen.setWidthF(rect.strokeWidth);
  // Miter joins keep the outline's corners sharp rather than bevelled.
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(area);
}

void QtLegendCanvas::Text(const SheetText& text) {
  // Placed by the sheet's metrics, so a label's text sits where the SVG and the PDF put it; drawn at a size of 100
  // and scaled, since font sizes in whole pixels would round millimetres away.
  double x = text.x;
  const double width = TextWidthMm(text.text, text.size);
  // The sheet's x is the anchor point; a 12 mm wide text anchored in the middle at x 30 starts at
  // 24, and anchored at the end starts at 18.
  if (text.anchor == TextAnchor::Middle) x -= width / 2;
  if (text.anchor == TextAnchor::End) x -= width;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(100);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  // The sheet measures characters one by one: no ligatures ("fi" stays two letters, as in the SVG and the PDF).
  font.setStyleStrategy(QFont::PreferNoShaping);
  painter_.save();
  painter_.translate(x, text.y);
  // With the 100-pixel font, a size of 3.5 scales by 0.035, so the text comes out 3.5 mm tall in
  // the painter's millimetre units.
  painter_.scale(text.size / 100, text.size / 100);
  painter_.setFont(font);
  painter_.setPen(Qt::black);
  // The text is first reduced by PrintableLatin1 and then read as Latin-1, the same narrowing used
  // for the dialog's summary.
  painter_.drawText(QPointF(0, 0), QString::fromLatin1(PrintableLatin1(text.text).c_str()));
  painter_.restore();
}

bool PrintLegendSheet(const LegendSheet& sheet, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Pages are counted from 1 here, as in the print dialog; the default is every page of the sheet.
  int first = 1, last = static_cast<int>(sheet.pages.size());
  // A chosen range is cut down to the sheet's pages, and a from-page of 0 means no range was
  // chosen; asking for pages 2 to 9 of a 4-page sheet prints 2 to 4.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(first, printer.fromPage());
    last = std::min(last, printer.toPage());
  }
  // Full page: the painter's origin is the paper's corner, as the sheet's is.
  const double dotsPerMm = printer.resolution() / 25.4;
  QtLegendCanvas canvas(painter);
  for (int page = first; page <= last; ++page) {
    // A new page is started only between pages, so the job ends without an extra blank page.
    if (page != first) printer.newPage();
    // Saving and restoring around the scale stops it from multiplying from one page to the next.
    painter.save();
    painter.scale(dotsPerMm, dotsPerMm);
    DrawLegendPage(sheet, static_cast<std::size_t>(page - 1), canvas);
    painter.restore();
  }
  // The result of end() is returned so that a job that fails while finishing reports false.
  return painter.end();
}

// One page of the sheet, scaled into the widget on a white sheet of paper.
class LegendPreview final : public QWidget {
 public:
  explicit LegendPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(420, 420); }
  void Show(const LegendSheet* sheet, int page) {
    sheet_ = sheet;
    page_ = page;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    // With no sheet, or a sheet with no pages, only the grey background is painted.
    if (sheet_ == nullptr || sheet_->pages.empty()) return;
    // The page fits inside an 8-pixel margin on each side, using the smaller of the two ratios; A4
    // (210 by 297 mm) in a 420 by 420 widget gives about 1.36 pixels per mm, a 286 by 404 page at
    // left 67, top 8.
    const double scale = std::min((width() - 16) / sheet_->pageWidthMm, (height() - 16) / sheet_->pageHeightMm);
    const double left = (width() - sheet_->pageWidthMm * scale) / 2;
    const double top = (height() - sheet_->pageHeightMm * scale) / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(left, top, sheet_->pageWidthMm * scale, sheet_->pageHeightMm * scale), Qt::white);
    painter.translate(left, top);
    painter.scale(scale, scale);
    QtLegendCanvas canvas(painter);
    DrawLegendPage(*sheet_, static_cast<std::size_t>(page_), canvas);
  }

 private:
  const LegendSheet* sheet_ = nullptr;
  int page_ = 0;
};

LegendPrintDialog::LegendPrintDialog(LegendTemplate source, std::string date, QWidget* parent)
    : QDialog(parent), source_(std::move(source)), date_(std::move(date)) {
  setWindowTitle(QStringLiteral("Print Legends"));
  label_ = new QComboBox(this);
  label_->addItems({QStringLiteral("Key names"), QStringLiteral("Key contents")});
  arrange_ = new QComboBox(this);
  arrange_->addItems({QStringLiteral("Packed (fewer pages)"), QStringLiteral("As on the keyboard")});
  paper_ = new QComboBox(this);
  paper_->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
  pitch_ = new QDoubleSpinBox(this);
  // The pitch is the distance between key centres; 19.05 mm, the default, is three quarters of an
  // inch.
  pitch_->setRange(5, 50);
  pitch_->setDecimals(2);
  pitch_->setSingleStep(0.05);
  pitch_->setSuffix(QStringLiteral(" mm"));
  pitch_->setValue(19.05);
  inset_ = new QDoubleSpinBox(this);
  inset_->setRange(0, 5);
  inset_->setDecimals(1);
  inset_->setSingleStep(0.5);
  inset_->setSuffix(QStringLiteral(" mm"));
  inset_->setValue(1.0);
  keepBlank_ = new QCheckBox(QStringLiteral("Empty labels for keys without text"), this);

  auto* options = new QFormLayout;
  options->addRow(QStringLiteral("Labels:"), label_);
  options->addRow(QStringLiteral("Arrangement:"), arrange_);
  options->addRow(QStringLiteral("Paper:"), paper_);
  options->addRow(QStringLiteral("Key pitch:"), pitch_);
  options->addRow(QStringLiteral("Inset:"), inset_);
  options->addRow(keepBlank_);
  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  summary_->setMaximumWidth(260);
  auto* left = new QVBoxLayout;
  left->addLayout(options);
  left->addWidget(summary_);
  left->addStretch();

  preview_ = new LegendPreview(this);
  previous_ = new QPushButton(QStringLiteral("< Page"), this);
  next_ = new QPushButton(QStringLiteral("Page >"), this);
  pageLabel_ = new QLabel(this);
  // The paging buttons do not become the default button when focused, so Enter keeps going to
  // Print.
  previous_->setAutoDefault(false);
  next_->setAutoDefault(false);
  auto* paging = new QHBoxLayout;
  paging->addWidget(previous_);
  paging->addWidget(pageLabel_, 1, Qt::AlignCenter);
  paging->addWidget(next_);
  auto* right = new QVBoxLayout;
  right->addWidget(preview_, 1);
  right->addLayout(paging);

  auto* print = new QPushButton(QStringLiteral("Print..."), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  print->setDefault(true);
  close->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(close);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);

  // The order of each combo box's items matters: Rebuild reads index 1 as the second entry added
  // here.
  for (QComboBox* box : {label_, arrange_, paper_}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { Rebuild(); });
  }
  for (QDoubleSpinBox* box : {pitch_, inset_}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { Rebuild(); });
  }
  connect(keepBlank_, &QCheckBox::toggled, this, [this] { Rebuild(); });
  // No bounds check is needed here because ShowPage clamps the page.
  connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  resize(900, 640);
  // Rebuild needs every control above to exist, and gives the preview its first sheet before the
  // dialog is shown.
  Rebuild();
  // Enter prints, whichever option was changed last.
  print->setFocus();
}

void LegendPrintDialog::Rebuild() {
  LegendOptions options;
  options.arrangement = arrange_->currentIndex() == 1 ? Arrangement::Keyboard : Arrangement::Packed;
  options.paper = paper_->currentIndex() == 1 ? Paper::Letter : Paper::A4;
  options.pitchMm = pitch_->value();
  options.insetMm = inset_->value();
  options.keepBlank = keepBlank_->isChecked();
  const LabelSource label = label_->currentIndex() == 1 ? LabelSource::Content : LabelSource::Name;
  // The sheet is replaced in place, so the pointer the preview holds to sheet_ stays valid.
  sheet_ = MakeLegendSheet(MakeLegendRequest(source_, label, options, date_));

  QString summary = QStringLiteral("%1 labels on %2 %3 (%4 %5).")
                        .arg(sheet_.labelCount)
                        .arg(sheet_.pages.size())
                        .arg(sheet_.pages.size() == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
                        .arg(options.paper == Paper::A4 ? QStringLiteral("A4") : QStringLiteral("Letter"))
                        .arg(sheet_.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
  // The note about borrowed key names is added only when labels show key names and the template
  // has none of its own.
  if (label == LabelSource::Name && source_.modelsOwnNames) {
    summary += QStringLiteral("\nThe template holds no key names of its own: the labels carry the %1's names "
                              "(Import Text Data brings the shop's).")
                   .arg(QString::fromLatin1(source_.modelName.c_str()));
  }
  if (!sheet_.unfit.empty()) {
    summary += QStringLiteral("\nDoes not fit, write by hand:");
    for (const UnfitLabel& unfit : sheet_.unfit) {
      summary += QStringLiteral("\n  %1 \"%2\"")
                     .arg(QString::fromLatin1(unfit.positionName.c_str()),
                          QString::fromLatin1(PrintableLatin1(unfit.text).c_str()));
    }
  }
  summary += QStringLiteral("\nPrint at 100% / actual size: the bars on the sheet measure 50 mm and 2 in.");
  summary_->setText(summary);
  // The current page is kept if it still exists, otherwise the last page is shown; page index 4 on
  // a sheet that shrinks to 3 pages becomes 2, and an empty sheet gives -1, which ShowPage raises
  // to 0.
  ShowPage(std::min(page_, static_cast<int>(sheet_.pages.size()) - 1));
}

void LegendPrintDialog::ShowPage(int page) {
  const int count = static_cast<int>(sheet_.pages.size());
  // The upper bound never drops below 0, so an empty sheet keeps page 0 and both paging buttons
  // are disabled.
  page_ = std::clamp(page, 0, std::max(0, count - 1));
  pageLabel_->setText(QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(count));
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < count);
  preview_->Show(&sheet_, page_);
}

void LegendPrintDialog::Print() {
  QPrinter printer(QPrinter::HighResolution);
  // Paper and orientation come from the built sheet, and full-page mode puts the origin at the
  // paper's corner, which PrintLegendSheet relies on.
  printer.setPageSize(QPageSize(sheet_.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
  printer.setPageOrientation(sheet_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setFullPage(true);
  printer.setDocName(QStringLiteral("Legends %1").arg(QString::fromLatin1(source_.modelName.c_str())));
  // This sets the page range the print dialog offers to the sheet's page count.
  printer.setFromTo(1, static_cast<int>(sheet_.pages.size()));
  // With no printer set up, the print dialog offers a PDF file beside the template's folder instead.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    QString name = QString::fromLatin1(source_.templateName.c_str());
    // Only an extension after the first character is removed, so "shop.tpl" becomes
    // "shop-legends.pdf" while a name starting with a dot is kept whole.
    if (const int dot = name.lastIndexOf(QLatin1Char('.')); dot > 0) name.truncate(dot);
    if (name.isEmpty()) name = QStringLiteral("Template");
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The PDF file is put in the current working directory.
    printer.setOutputFileName(QDir::current().filePath(name + QStringLiteral("-legends.pdf")));
  }
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The destination is the output file when printing to a file, otherwise the printer's name; it
  // is used in the failure message and the transcript.
  const QString where =
      printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  if (!PrintLegendSheet(sheet_, printer)) {
    QMessageBox::warning(this, QStringLiteral("Print Legends"), QStringLiteral("Cannot print to %1.").arg(where));
    return;
  }
  // A transcript line is written only when ZARVO_TRANSCRIPT is set and not empty.
  if (const char* transcript = std::getenv("ZARVO_TRANSCRIPT"); transcript != nullptr && *transcript != '\0') {
    TranscriptLine("legends", std::to_string(sheet_.pages.size()) + " pages to " + where.toStdString());
  }
  // Only a successful print closes the dialog; after a cancel or a failure it stays open.
  accept();
}

}  // namespace zarvo
