// The keyboard view's canvas operations on a 2D context, as the desktop's canvas does them with a QPainter: boxes
// filled with their outline inside, straight lines as plain fills, text in fixed 7-pixel columns on an opaque
// background.
import { textCells, type CanvasCallbacks } from 'zarvo-contract';

export const kViewFont = 'bold 12px "DejaVu Sans Mono"';
export const kProgressFont = '14px "Liberation Sans"';
const kCharacterAdvance = textCells.characterAdvance;
const kLineHeight = textCells.lineHeight;
const kProgressCellHeight = textCells.lineHeight;

function css(colour: number): string {
  return `#${colour.toString(16).padStart(6, '0')}`;
}

// `textRight`: where text backgrounds end at the latest (the view's right border, which the content line's text
// would otherwise paint over where the canvas is exactly the view's width).
export function makeCanvas(context: CanvasRenderingContext2D, textRight = Infinity): CanvasCallbacks {
  // Where the baseline lies in a 16-pixel cell: the face's ascent and descent centred, as on the desktop.
  context.font = kViewFont;
  const metrics = context.measureText('Hg');
  const ascent = metrics.fontBoundingBoxAscent;
  const descent = metrics.fontBoundingBoxDescent;
  const baseline = Math.round((kLineHeight - (ascent + descent)) / 2 + ascent);
  // One fillText a string where the canvas can space letters: the face's own advance widened or narrowed to the
  // 7-pixel column; else one per glyph.
  const naturalAdvance = context.measureText('M').width;
  const spacing = `${kCharacterAdvance - naturalAdvance}px`;
  const spaced = typeof (context as { letterSpacing?: unknown }).letterSpacing === 'string';
  context.font = kProgressFont;
  const progressAscent = context.measureText('Hg').fontBoundingBoxAscent;
  context.textBaseline = 'alphabetic';
  context.imageSmoothingEnabled = false;

  return {
    rectangle(left, top, right, bottom, fill, border, width) {
      context.fillStyle = css(fill);
      context.fillRect(left, top, right - left, bottom - top);
      const w = Math.max(1, width);
      context.fillStyle = css(border);
      context.fillRect(left, top, right - left, w);
      context.fillRect(left, bottom - w, right - left, w);
      context.fillRect(left, top, w, bottom - top);
      context.fillRect(right - w, top, w, bottom - top);
    },
    line(x1, y1, x2, y2, colour, width) {
      const across = Math.max(1, width);
      const before = Math.floor(width / 2);
      context.fillStyle = css(colour);
      if (y1 === y2) {
        const left = x1 < x2 ? x1 : x2 + 1;
        context.fillRect(left, y1 - before, Math.abs(x2 - x1), across);
      } else if (x1 === x2) {
        const top = y1 < y2 ? y1 : y2 + 1;
        context.fillRect(x1 - before, top, across, Math.abs(y2 - y1));
      } else {
        // The end point belongs to the next segment.
        const stepX = Math.sign(x2 - x1);
        const stepY = Math.sign(y2 - y1);
        context.strokeStyle = css(colour);
        context.lineWidth = across;
        context.beginPath();
        context.moveTo(x1 + 0.5, y1 + 0.5);
        context.lineTo(x2 - stepX + 0.5, y2 - stepY + 0.5);
        context.stroke();
      }
    },
    // The toolbar's pictures: paths through the pixels' centres, as the desktop's unsmoothed painter lays them.
    polygon(corners, fill, outline, width) {
      context.beginPath();
      for (let i = 0; i + 1 < corners.length; i += 2) {
        const x = (corners[i] ?? 0) + 0.5;
        const y = (corners[i + 1] ?? 0) + 0.5;
        if (i === 0) context.moveTo(x, y); else context.lineTo(x, y);
      }
      context.closePath();
      context.fillStyle = css(fill);
      context.fill();
      if (width > 0) {
        context.strokeStyle = css(outline);
        context.lineWidth = width;
        context.stroke();
      }
    },
    ellipse(left, top, right, bottom, fill, border, width) {
      const w = Math.max(1, width);
      context.beginPath();
      context.ellipse((left + right) / 2, (top + bottom) / 2, (right - left - w) / 2, (bottom - top - w) / 2, 0, 0,
                      2 * Math.PI);
      context.fillStyle = css(fill);
      context.fill();
      context.strokeStyle = css(border);
      context.lineWidth = w;
      context.stroke();
    },
    text(x, y, glyphs, colour, background, progress) {
      if (progress) {
        context.font = kProgressFont;
        const width = context.measureText(glyphs).width;
        context.fillStyle = css(background);
        context.fillRect(x, y, Math.ceil(width), kProgressCellHeight);
        context.fillStyle = css(colour);
        context.fillText(glyphs, x, y + progressAscent);
        return;
      }
      const characters = Array.from(glyphs);
      context.fillStyle = css(background);
      context.fillRect(x, y, Math.min(characters.length * kCharacterAdvance, textRight - x), kLineHeight);
      context.font = kViewFont;
      context.fillStyle = css(colour);
      if (spaced) {
        context.letterSpacing = spacing;
        context.fillText(glyphs, x, y + baseline);
        context.letterSpacing = '0px';
        return;
      }
      characters.forEach((glyph, column) => {
        if (glyph !== ' ') context.fillText(glyph, x + column * kCharacterAdvance, y + baseline);
      });
    },
  };
}
