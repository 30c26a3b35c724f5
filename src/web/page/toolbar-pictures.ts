// The toolbar's pictures, drawn by the editor core as the desktop's are: for each button the page's canvas
// operations are pointed at a small canvas of its own while the core draws the command's picture there.
import { toolbarPictureSize as kPictureSize } from 'zarvo-contract';

import { makeCanvas } from './canvas';
import type { PageCallbacks, ZarvoModule } from './module';

export function toolbarPicture(module: ZarvoModule, callbacks: PageCallbacks, id: number): HTMLCanvasElement | null {
  if (!module.hasToolbarPicture(id)) return null;
  return picture(callbacks, () => module.paintToolbarPicture(id), Math.max(1, Math.round(window.devicePixelRatio || 1)));
}

// The program's picture, which About shows, as an image address: painted once at the start, for About is shown
// while the module waits for it and must not be called then. Its pixels doubled, as the desktop's larger size.
export function programPictureUrl(module: ZarvoModule, callbacks: PageCallbacks): string {
  return picture(callbacks, () => module.paintProgramPicture(), 2)?.toDataURL('image/png') ?? '';
}

function picture(callbacks: PageCallbacks, paint: () => void, scale: number): HTMLCanvasElement | null {
  const picture = document.createElement('canvas');
  // Whole device pixels per picture pixel keep the drawing's edges sharp on dense screens.
  picture.width = kPictureSize * scale;
  picture.height = kPictureSize * scale;
  picture.style.width = `${kPictureSize}px`;
  picture.style.height = `${kPictureSize}px`;
  picture.setAttribute('aria-hidden', 'true');
  const context = picture.getContext('2d');
  if (!context) return null;
  context.scale(scale, scale);
  const viewCanvas = callbacks.canvas;
  callbacks.canvas = makeCanvas(context);
  try {
    paint();
  } finally {
    callbacks.canvas = viewCanvas;
  }
  return picture;
}
