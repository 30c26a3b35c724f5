// The keyboard output test's window over the keyboard view, where the desktop puts it: its title bar, its client
// area painted by the module (the heading and the raised "Quit" box) and its read-only text box with what the keys
// sent. The module decides what each key writes and when the test ends; the page shows it.
import { outputTest as kWindow } from 'zarvo-contract';

import { makeCanvas } from './canvas';
import type { PageCallbacks, ZarvoModule } from './module';

// The window in the keyboard view, title bar and border included, and its text box in the client area.
const { left: kLeft, top: kTop, right: kRight, bottom: kBottom } = kWindow.frame;
const kCaptionHeight = kWindow.captionHeight;
const kBorder = kWindow.border;
const kText = kWindow.text;
const kQuit = kWindow.quit;
const kTitle = kWindow.title;

export interface OutputTestWindow {
  // The module's word: whether the test runs, and the text so far.
  update(active: boolean, text: string): void;
  // The window's text box, whose own keys (arrows, Page Up) keep their default handling.
  readonly textBox: HTMLTextAreaElement;
}

// `run` calls into the module in turn with the page's other calls; `view` gets the keys back when the test ends.
export function makeOutputTest(client: HTMLElement, view: HTMLCanvasElement, callbacks: PageCallbacks,
                               module: () => ZarvoModule | undefined,
                               run: (call: () => void) => Promise<void>): OutputTestWindow {
  const frame = document.createElement('section');
  frame.id = 'output-test';
  frame.hidden = true;
  frame.style.left = `${kLeft}px`;
  frame.style.top = `${kTop}px`;
  frame.style.width = `${kRight - kLeft}px`;
  frame.style.height = `${kBottom - kTop}px`;
  const title = document.createElement('div');
  title.className = 'title';
  title.id = 'output-test-title';
  title.textContent = kTitle;
  frame.setAttribute('aria-labelledby', title.id);
  frame.setAttribute('role', 'region');
  const area = document.createElement('div');
  area.className = 'test-client';
  const width = kRight - kLeft - 2 * kBorder;
  const height = kBottom - kTop - 2 * kBorder - kCaptionHeight;
  const picture = document.createElement('canvas');
  picture.width = width;
  picture.height = height;
  const textBox = document.createElement('textarea');
  textBox.readOnly = true;
  textBox.spellcheck = false;
  textBox.setAttribute('aria-label', 'Key Code Test Output:');
  textBox.style.left = `${kText.left}px`;
  textBox.style.top = `${kText.top}px`;
  textBox.style.width = `${kText.right - kText.left}px`;
  textBox.style.height = `${kText.bottom - kText.top}px`;
  // The painted "Quit" box as a button for assistive technology, over the box's inside (its frame does not quit).
  // The keys belong to the test while it runs, so it takes no focus.
  const quit = document.createElement('button');
  quit.type = 'button';
  quit.className = 'quit';
  quit.tabIndex = -1;
  quit.setAttribute('aria-label', 'Quit');
  quit.style.left = `${kQuit.left + 1}px`;
  quit.style.top = `${kQuit.top + 1}px`;
  quit.style.width = `${kQuit.right - kQuit.left - 1}px`;
  quit.style.height = `${kQuit.bottom - kQuit.top - 1}px`;
  area.append(picture, textBox, quit);
  frame.append(title, area);
  client.append(frame);

  const context = picture.getContext('2d', { alpha: false });
  const pictureCanvas = context ? makeCanvas(context) : undefined;
  const paint = (): void => {
    const m = module();
    if (!m || !pictureCanvas) return;
    // The module draws on the page's canvas of the moment: this window's while it paints the client area.
    const viewCanvas = callbacks.canvas;
    callbacks.canvas = pictureCanvas;
    try {
      m.paintOutputTest(width, height);
    } finally {
      callbacks.canvas = viewCanvas;
    }
  };

  // A click in the client area may be one on the "Quit" box; one on the title bar or the text box makes the window
  // the active view, as a click anywhere in it does.
  quit.addEventListener('mousedown', (event) => event.preventDefault());
  quit.addEventListener('click', () => {
    const x = Math.trunc((kQuit.left + kQuit.right) / 2);
    const y = Math.trunc((kQuit.top + kQuit.bottom) / 2);
    void run(() => module()?.outputTestClick(x, y));
  });
  frame.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || event.target === quit) return;
    let x = -1;
    let y = -1;
    if (event.target === picture) {
      event.preventDefault();
      const box = picture.getBoundingClientRect();
      x = Math.floor(event.clientX - box.left);
      y = Math.floor(event.clientY - box.top);
    }
    void run(() => module()?.outputTestClick(x, y));
  });

  return {
    textBox,
    update(active: boolean, text: string): void {
      const starting = active && frame.hidden;
      frame.hidden = !active;
      textBox.value = text;
      textBox.scrollTop = textBox.scrollHeight;
      // Painted once the module's call that showed it has returned.
      if (starting) void run(paint);
      if (!active) view.focus();
    },
  };
}
