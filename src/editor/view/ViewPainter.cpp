/*
 * Paints the keyboard view and builds its texts from the view state and the document. PaintView
 * fills the background, writes the labels and the selected key's name, mode and free space, draws
 * the content line with its caret, then the model's keys, and then the help, port, colour-key and
 * error lines over the grey. ContentLineText picks the part of the selected key's text that fits
 * the line, and NameColour colours each key's name from the document's marks.
 */
#include "view/ViewPainter.h"

#include <algorithm>
#include <cstdio>

#include "CZarvoDoc.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "view/OemGlyphs.h"

namespace zarvo::view {
namespace {

const std::string& SelectedKeyText(const ViewState& state, const CZarvoDoc& document) {
  static const std::string kNoText;
  // Key numbers count from 1; an out-of-range number gets a static empty string, so the returned
  // reference stays valid.
  if (state.selectedKeyNumber < 1 || state.selectedKeyNumber > kKeyNumberCount) return kNoText;
  return document.keyTexts[static_cast<std::size_t>(state.selectedKeyNumber - 1)];
}

Rgb NameColour(const CZarvoDoc& document, int keyNumber) {
  if (keyNumber < 1 || keyNumber > kKeyNumberCount) return kBlack;
  const auto index = static_cast<std::size_t>(keyNumber - 1);
  // Blank marks win over defined ones: blank draws black, defined blue and any other key green, as
  // the colour key at the top explains.
  if (document.blankMarks[index] == 1) return kBlack;
  if (document.definedMarks[index] == 1) return kBlue;
  return kGreen;
}

void DrawKeys(Canvas& canvas, const ViewState& state, const CZarvoDoc& document) {
  const std::int32_t code = document.ModelCode();
  const auto& keys = document.ModelTables().keys;
  // The smaller count keeps keys[i] inside the layout table even when the document reports more
  // keys.
  const int count = std::min(document.KeyCount(), static_cast<int>(keys.size()));
  const bool lShapedEnter = HasLShapedEnter(code);
  // Enter's top edge stops where its upper half begins: 40 pixels on the catalogued models, 38 for a code outside
  // the catalogue, whose keys are drawn from TQ480's tables.
  const int enterTopCut = FindModel(code) != nullptr ? 40 : 38;

  for (int i = 0; i < count; ++i) {
    const KeyLayout& key = keys[static_cast<std::size_t>(i)];
    // Selection is compared by table position, not by key number.
    const bool selected = i == state.selectedPosition;
    const int x = key.x, y = key.y, w = key.w, h = key.h;

    // An unselected key gets white top and left edges and black right and bottom ones; a selected
    // key gets the bold pen all round.
    const Pen lightPen = selected ? kBoldPen : kThinWhitePen;
    const Pen darkPen = selected ? kBoldPen : kThinBlackPen;
    // On an L-shaped Enter the top edge is shortened by enterTopCut: with x = 600 and w = 60 on a
    // catalogued model it runs from 620 back to 600.
    const int topStart = lShapedEnter && i == kEnterPosition ? x + w - enterTopCut : x + w;
    canvas.Line(topStart, y, x, y, lightPen);
    canvas.Line(x, y, x, y + h, lightPen);
    canvas.Line(x + w, y, x + w, y + h, darkPen);
    // The upper part of Enter gets no bottom edge, where it meets the lower part.
    if (!(lShapedEnter && i == kEnterUpperPosition)) canvas.Line(x + w, y + h, x, y + h, darkPen);

    // A selected Enter draws the upper part's top and sides bold as well, but only when that
    // position is inside the drawn count.
    if (lShapedEnter && i == kEnterPosition && selected && kEnterUpperPosition < count) {
      const KeyLayout& upper = keys[kEnterUpperPosition];
      canvas.Line(upper.x + upper.w, upper.y, upper.x, upper.y, kBoldPen);
      canvas.Line(upper.x, upper.y, upper.x, upper.y + upper.h, kBoldPen);
      canvas.Line(upper.x + upper.w, upper.y, upper.x + upper.w, upper.y + upper.h, kBoldPen);
    }

    // The name comes from the table position i, its colour from the layout's key number.
    canvas.Text(x + 3, y + 2, document.keyNames[static_cast<std::size_t>(i)], NameColour(document, key.keyNumber),
                kGrey);
  }

  // A black frame from (30, 20) to (730, 300) with a white one a pixel up and left, drawn after
  // the keys.
  const int outer[5][2] = {{30, 20}, {730, 20}, {730, 300}, {30, 300}, {30, 20}};
  for (int k = 0; k < 4; ++k) canvas.Line(outer[k][0], outer[k][1], outer[k + 1][0], outer[k + 1][1], kThinBlackPen);
  const int inner[5][2] = {{29, 19}, {729, 19}, {729, 299}, {29, 299}, {29, 19}};
  for (int k = 0; k < 4; ++k) canvas.Line(inner[k][0], inner[k][1], inner[k + 1][0], inner[k + 1][1], kThinWhitePen);
}

}  // namespace

std::string ContentLineText(const ViewState& state, const CZarvoDoc& document) {
  const std::string& keyText = SelectedKeyText(state, document);
  std::string source;
  int cursor = state.caret;
  // The plain display shows the raw text at caret; the decimal display shows the converted text
  // only when the text passes IsAsciiKeyText, otherwise nothing, and uses codeDisplayCaret.
  if (!state.asciiDisplayMode) {
    source = keyText;
  } else {
    if (IsAsciiKeyText(keyText)) source = ToDecimalDisplay(keyText);
    cursor = state.codeDisplayCaret;
  }
  // A caret left behind by a cleared or replaced text must not point past the end of the new one.
  const int length = static_cast<int>(source.size());
  // The shown part starts caretColumn characters before the cursor: cursor 100, caretColumn 10 and
  // length 120 give first 90 and 30 shown bytes (or fewer, if kContentColumns is smaller); after a
  // clear to 5 bytes with cursor 30, first clamps to 5 and the line is empty.
  const int first = std::clamp(cursor - state.caretColumn, 0, length);
  const int shown = std::min(kContentColumns, length - first);

  std::string line;
  line.reserve(static_cast<std::size_t>(shown));
  for (int i = first; i < first + shown; ++i) {
    const auto byte = static_cast<std::uint8_t>(source[static_cast<std::size_t>(i)]);
    // A 0 byte ends the line even when more bytes follow.
    if (byte == 0) break;
    line.push_back(ShowsAsPlaceholder(byte) ? static_cast<char>(kPlaceholderCode) : static_cast<char>(byte));
  }
  return line;
}

std::string_view ModeText(const ViewState& state) {
  // Scan code mode wins whatever asciiDisplayMode holds.
  if (!state.SelectedKeyInAsciiMode()) return "ScanCode Mode";
  return state.asciiDisplayMode ? "ASCII Decimal Mode" : "ASCII Mode";
}

void PaintView(Canvas& canvas, const ViewState& state, CZarvoDoc& document, int clientWidth, int clientHeight) {
  // Everything else is drawn over this grey fill, so a full paint starts from a blank area.
  canvas.Rectangle(0, 0, clientWidth, clientHeight, kGrey, kThinBlackPen);

  canvas.Text(10, 310, "Key Name:", kBlack, kGrey);
  canvas.Text(10, 330, "Key content:", kBlack, kGrey);
  canvas.Text(490, 310, "Total space left (bytes):", kBlack, kGrey);

  // The position is checked against kKeyNumberCount, not against the model's key count.
  const bool positionInModel = state.selectedPosition >= 0 && state.selectedPosition < kKeyNumberCount;
  canvas.Text(80, 310, positionInModel ? document.keyNames[static_cast<std::size_t>(state.selectedPosition)] : "",
              kBlue, kGrey);
  canvas.Text(280, 310, ModeText(state), kBlue, kGrey);
  // Called on the non-const document before DrawKeys, which colours the key names from the blank
  // marks.
  const int spaceLeft = document.SpaceLeft();
  char number[16];
  // Sixteen bytes hold any int in decimal with its sign and the terminator.
  std::snprintf(number, sizeof number, "%d", spaceLeft);
  canvas.Text(670, 310, number, kBlue, kGrey);

  canvas.Rectangle(kContentLine.left, kContentLine.top, kContentLine.right, kContentLine.bottom, kWhite,
                   kThinBlackPen);
  canvas.Text(kContentTextX, kContentTextY, ContentLineText(state, document), kBlack, kWhite);
  // The caret sits under column caretColumn of the text drawn from x = 98: column 3 puts a
  // six-pixel underline at x = 120..125.
  const int caretX = 99 + kCharacterAdvance * state.caretColumn;
  canvas.Line(caretX, kCaretY, caretX + 5, kCaretY, kBoldPen);

  DrawKeys(canvas, state, document);

  canvas.Text(35, 25, state.SelectedKeyInAsciiMode() ? kAsciiHelpLine : kScanCodeHelpLine, kBlack, kGrey);
  canvas.Text(620, 2, "Port Name: " + state.portName, kBlack, kGrey);

  canvas.Text(35, 2, "Black Key: blank key", kBlack, kGrey);
  canvas.Text(230, 2, "Blue Key", kBlue, kGrey);
  canvas.Text(290, 2, ": defined key", kBlack, kGrey);
  canvas.Text(405, 2, "Green Key", kGreen, kGrey);
  canvas.Text(470, 2, ": modified key", kBlack, kGrey);

  // Without an error a row of blanks fills the same place on the grey.
  if (state.wrongWord) {
    canvas.Text(100, 350, kWrongWordMessage, kRed, kGrey);
  } else {
    canvas.Text(100, 350, std::string(kErrorLineBlanks, ' '), kBlack, kGrey);
  }
}

}  // namespace zarvo::view
