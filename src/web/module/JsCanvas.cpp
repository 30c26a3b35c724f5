/*
 * Draws the core's shapes on a page canvas by forwarding each one through an EM_JS function to
 * Module.zarvoPage.canvas. Shapes with no area and empty texts are dropped before crossing into
 * JavaScript. Colours cross as packed 0xRRGGBB numbers, and texts cross as UTF-8. Ordinary text
 * maps each byte through OemGlyph, while progress text takes each byte as a Latin-1 code point.
 */
#include "JsCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "PageContract.h"
#include "view/OemGlyphs.h"

namespace zarvo {
namespace {

// Colours travel as one 0xRRGGBB number.
int Packed(Rgb colour) { return (colour.red << 16) | (colour.green << 8) | colour.blue; }

// Encodes one UTF-16 unit in one to three bytes: 0xE9 gives C3 A9, and 0x2591 gives E2 96 91.
void AppendUtf8(std::string& out, char16_t unit) {
  const auto code = static_cast<std::uint32_t>(unit);
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

EM_JS(void, zarvo_canvas_rectangle, (int left, int top, int right, int bottom, int fill, int border, int width), {
  Module['zarvoPage'].canvas.rectangle(left, top, right, bottom, fill, border, width);
});
EM_JS(void, zarvo_canvas_line, (int x1, int y1, int x2, int y2, int colour, int width), {
  Module['zarvoPage'].canvas.line(x1, y1, x2, y2, colour, width);
});
// Corners travel as x, y pairs in the module's memory; an outline width of 0 is none.
EM_JS(void, zarvo_canvas_polygon, (const int* corners, int count, int fill, int outline, int width), {
  Module['zarvoPage'].canvas.polygon(Array.from(HEAP32.subarray(corners >> 2, (corners >> 2) + 2 * count)), fill,
                                     outline, width);
});
EM_JS(void, zarvo_canvas_ellipse, (int left, int top, int right, int bottom, int fill, int border, int width), {
  Module['zarvoPage'].canvas.ellipse(left, top, right, bottom, fill, border, width);
});
// The integer progress flag becomes a JavaScript boolean for the page.
EM_JS(void, zarvo_canvas_text, (int x, int y, const char* glyphs, int colour, int background, int progress), {
  Module['zarvoPage'].canvas.text(x, y, UTF8ToString(glyphs), colour, background, progress !== 0);
});

// The contract's canvas functions (PageContract.h), called straight from here for speed.
static_assert(std::is_same_v<decltype(zarvo_canvas_rectangle), contract::callback::Rectangle::Signature>);
static_assert(std::is_same_v<decltype(zarvo_canvas_line), contract::callback::Line::Signature>);
static_assert(std::is_same_v<decltype(zarvo_canvas_ellipse), contract::callback::Ellipse::Signature>);

}  // namespace

void JsCanvas::Rectangle(int left, int top, int right, int bottom, Rgb fill, Pen border) {
  // Empty or inverted boxes are skipped; left 10 with right 10 draws nothing.
  if (right <= left || bottom <= top) return;
  zarvo_canvas_rectangle(left, top, right, bottom, Packed(fill), Packed(border.colour), border.width);
}

void JsCanvas::Line(int x1, int y1, int x2, int y2, Pen pen) {
  // A zero-length line is skipped.
  if (x1 == x2 && y1 == y2) return;
  zarvo_canvas_line(x1, y1, x2, y2, Packed(pen.colour), pen.width);
}

void JsCanvas::Text(int x, int y, std::string_view bytes, Rgb colour, Rgb background) {
  if (bytes.empty()) return;
  std::string glyphs;
  // One char16_t unit never takes more than three UTF-8 bytes.
  glyphs.reserve(bytes.size() * 3);
  for (const char byte : bytes) AppendUtf8(glyphs, OemGlyph(static_cast<std::uint8_t>(byte)));
  zarvo_canvas_text(x, y, glyphs.c_str(), Packed(colour), Packed(background), 0);
}

void JsCanvas::ProgressText(int x, int y, std::string_view bytes, Rgb colour, Rgb background) {
  if (bytes.empty()) return;
  // The progress texts are Latin-1, as on the desktop.
  std::string text;
  // A Latin-1 byte's value is its code point, so 0xE9 is sent as C3 A9.
  for (const char byte : bytes) AppendUtf8(text, static_cast<char16_t>(static_cast<std::uint8_t>(byte)));
  // The final 1 marks this as progress text.
  zarvo_canvas_text(x, y, text.c_str(), Packed(colour), Packed(background), 1);
}

void JsCanvas::Polygon(std::span<const Point> corners, Rgb fill, std::optional<Pen> outline) {
  // Fewer than three corners enclose no area.
  if (corners.size() < 3) return;
  std::vector<int> flat;
  flat.reserve(2 * corners.size());
  for (const Point corner : corners) {
    flat.push_back(corner.x);
    flat.push_back(corner.y);
  }
  zarvo_canvas_polygon(flat.data(), static_cast<int>(corners.size()), Packed(fill),
                       outline ? Packed(outline->colour) : 0, outline ? std::max(1, outline->width) : 0);
}

void JsCanvas::Ellipse(int left, int top, int right, int bottom, Rgb fill, Pen border) {
  // As with Rectangle, an empty or inverted box draws nothing.
  if (right <= left || bottom <= top) return;
  zarvo_canvas_ellipse(left, top, right, bottom, Packed(fill), Packed(border.colour), border.width);
}

}  // namespace zarvo
