/*
 * Makes the PDF of a legend sheet in memory with libhpdf, with the font embedded. MakeLegendPdf
 * starts a document whose error handler records the first failure in an HpdfError, loads the font
 * and draws the sheet through a PdfCanvas. It checks that record once, then saves to libhpdf's
 * memory stream and copies the stream into `bytes`. PdfCanvas turns millimetres into points and
 * flips y, because the sheet measures from the page's top and PDF from its bottom.
 */
#include "LegendPdf.h"

#include <hpdf.h>

#include <cstdio>
#include <memory>

namespace zarvo::legends {
namespace {

// 72 points per 25.4 mm inch: 19.05 mm is 54 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

struct HpdfError {
  HPDF_STATUS status = HPDF_OK;
  HPDF_STATUS detail = 0;
};

// libhpdf reports through this callback and then returns an error status; nothing is thrown or jumped over.
void RecordError(HPDF_STATUS status, HPDF_STATUS detail, void* data) {
  auto* error = static_cast<HpdfError*>(data);
  // Only the first failure is kept; later calls do not overwrite it.
  if (error->status == HPDF_OK) {
    error->status = status;
    error->detail = detail;
  }
}

struct DocDeleter {
  void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};

class PdfCanvas : public LegendCanvas {
 public:
  PdfCanvas(HPDF_Doc doc, HPDF_Font font) : doc_(doc), font_(font) {}

  void BeginPage(double widthMm, double heightMm) override {
    page_ = HPDF_AddPage(doc_);
    // If the page could not be added, page_ stays null and every drawing call skips until EndPage.
    // The handler has already recorded that failure.
    if (page_ == nullptr) return;
    heightMm_ = heightMm;
    HPDF_Page_SetWidth(page_, Pt(widthMm));
    HPDF_Page_SetHeight(page_, Pt(heightMm));
  }
  void Line(const SheetLine& line) override {
    if (page_ == nullptr) return;
    // The dash is set for this line only and cleared after the stroke, so later lines and
    // rectangles draw solid.
    if (line.dashed) {
      static const HPDF_UINT16 kDash[] = {4, 3};
      HPDF_Page_SetDash(page_, kDash, 2, 0);
    }
    HPDF_Page_SetLineWidth(page_, Pt(line.width));
    HPDF_Page_MoveTo(page_, Pt(line.x1), Y(line.y1));
    HPDF_Page_LineTo(page_, Pt(line.x2), Y(line.y2));
    HPDF_Page_Stroke(page_);
    if (line.dashed) HPDF_Page_SetDash(page_, nullptr, 0, 0);
  }
  void Rect(const SheetRect& rect) override {
    if (page_ == nullptr) return;
    // The line width belongs to the page, not to a path: set before the path starts.
    if (!rect.filled) HPDF_Page_SetLineWidth(page_, Pt(rect.strokeWidth));
    // A PDF rectangle starts at its lower left corner, so y is flipped at the bottom edge. On a
    // 297 mm page, y 10 with height 19.05 gives 267.95 mm above the foot.
    HPDF_Page_Rectangle(page_, Pt(rect.x), Y(rect.y + rect.h), Pt(rect.w), Pt(rect.h));
    if (rect.filled) {
      HPDF_Page_Fill(page_);
    } else {
      HPDF_Page_Stroke(page_);
    }
  }
  void Text(const SheetText& text) override {
    if (page_ == nullptr || text.text.empty()) return;
    // Placed by the sheet's own metrics, the same the SVG's reader gets from the same font.
    double x = text.x;
    // TextOut places the text's start at x, so centred and end-anchored texts shift by their
    // measured width. A 10 mm text centred at 50 starts at 45.
    const double width = TextWidthMm(text.text, text.size);
    if (text.anchor == TextAnchor::Middle) x -= width / 2;
    if (text.anchor == TextAnchor::End) x -= width;
    HPDF_Page_BeginText(page_);
    HPDF_Page_SetFontAndSize(page_, font_, Pt(text.size));
    // This is the same printable form TextWidthMm measured, so the placement matches what is
    // drawn.
    HPDF_Page_TextOut(page_, Pt(x), Y(text.y), PrintableLatin1(text.text).c_str());
    HPDF_Page_EndText(page_);
  }
  void EndPage() override { page_ = nullptr; }

 private:
  static HPDF_REAL Pt(double mm) { return static_cast<HPDF_REAL>(mm * kPointsPerMm); }
  HPDF_REAL Y(double mm) const { return Pt(heightMm_ - mm); }

  HPDF_Doc doc_;
  HPDF_Font font_;
  HPDF_Page page_ = nullptr;
  double heightMm_ = 0;
};

}  // namespace

bool MakeLegendPdf(const LegendSheet& sheet, std::string& bytes, std::string& error, const std::string& fontPath) {
  HpdfError failure;
  // `failure` is declared before `doc`, so it is destroyed after it and stays valid for the
  // handler while the document exists.
  std::unique_ptr<HPDF_Doc_Rec, DocDeleter> doc(HPDF_New(RecordError, &failure));
  if (!doc) {
    error = "cannot start a PDF document (out of memory)";
    return false;
  }
  HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL);
  const std::string font = fontPath.empty() ? std::string(ZARVO_LEGEND_FONT) : fontPath;
  const char* fontName = HPDF_LoadTTFontFromFile(doc.get(), font.c_str(), HPDF_TRUE);
  // Windows-1252 is Latin-1 wherever the sheet prints a character (its control range prints as '?').
  HPDF_Font pdfFont = fontName != nullptr ? HPDF_GetFont(doc.get(), fontName, "CP1252") : nullptr;
  if (pdfFont == nullptr) {
    char detail[64];
    // The status is whatever the handler recorded, 0 if it recorded none.
    std::snprintf(detail, sizeof detail, " (libhpdf error 0x%04X)", static_cast<unsigned>(failure.status));
    error = "cannot load the font " + font + detail + " (Debian: fonts-dejavu-core)";
    return false;
  }
  HPDF_SetInfoAttr(doc.get(), HPDF_INFO_CREATOR, "zarvo legends");
  PdfCanvas canvas(doc.get(), pdfFont);
  DrawLegendSheet(sheet, canvas);
  // Drawing calls are not checked one by one; any failure among them shows here.
  if (failure.status != HPDF_OK) {
    char detail[64];
    std::snprintf(detail, sizeof detail, "libhpdf error 0x%04X", static_cast<unsigned>(failure.status));
    error = std::string("cannot make the PDF: ") + detail;
    return false;
  }
  if (HPDF_SaveToStream(doc.get()) != HPDF_OK) {
    error = "cannot make the PDF (out of memory)";
    return false;
  }
  // Sized to the whole stream so one read takes it all. `size` comes back as the count actually
  // read, and a short read fails.
  bytes.assign(HPDF_GetStreamSize(doc.get()), '\0');
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  const HPDF_STATUS read = HPDF_ReadFromStream(doc.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  // The whole stream in one read ends with HPDF_STREAM_EOF.
  if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size != bytes.size()) {
    error = "cannot make the PDF (stream)";
    return false;
  }
  return true;
}

}  // namespace zarvo::legends
