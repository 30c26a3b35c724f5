// The WebAssembly module's interface as the page uses it (src/web/module/Bindings.cpp).
import type { TransferCallbacks } from './transfer';

import type { DialogTexts } from './dialogs';

export interface Tables {
  menus: { title: string; items: { label: string; id: number }[] }[];
  toolbar: number[];
  prompts: Record<string, { status: string; tooltip?: string }>;
  shortcuts: { modifiers: number; key: string; id: number }[];
  idlePrompt: string;
  applicationTitle: string;
  texts: DialogTexts;
  minimumWidth: number;
  minimumHeight: number;
}

// What the module calls back: the canvas operations, repaint requests, the dialogs and document changes.
export interface PageCallbacks {
  canvas: {
    rectangle(left: number, top: number, right: number, bottom: number, fill: number, border: number, width: number): void;
    line(x1: number, y1: number, x2: number, y2: number, colour: number, width: number): void;
    text(x: number, y: number, glyphs: string, colour: number, background: number, progress: boolean): void;
    // Corners as x, y pairs; an outline width of 0 draws none.
    polygon(corners: number[], fill: number, outline: number, width: number): void;
    ellipse(left: number, top: number, right: number, bottom: number, fill: number, border: number,
            width: number): void;
  };
  repaint(area: number): void;
  documentChanged(): void;
  // A line for the status bar (why a command did nothing).
  status(text: string): void;
  // Text copied or cut from a key, for the system clipboard.
  clipboardWrite(text: string): void;
  ask(kind: string, details: unknown): Promise<unknown>;
  outputTest(active: boolean, text: string): void;
  // After a file question: the bytes picked under that path (null: a name to save under), then their version.
  pickedFile?(path: string): Uint8Array | null;
  pickedFileStored?(path: string, version: number): void;
  transfer?: TransferCallbacks;
}

// The page's files, which the document reads and writes (src/web/files): bytes put in before it reads them, taken
// out after it wrote them; a file's version grows with each change (0: no file).
// The page must not call these while a question waits (this emscripten would take the call for the waiting one).
export interface PageFileAccess {
  putFile(path: string, bytes: Uint8Array): number;
  takeFile(path: string): Uint8Array | null;
  fileVersion(path: string): number;
  makeFolders(path: string): boolean;
}

export interface ZarvoModule extends PageFileAccess {
  tables(): string;
  commandState(id: number): number;
  paint(width: number, height: number): void;
  caption(): string;
  isModified(): boolean;
  positionOfCode(code: string): number;
  selectedKey(): number;
  outputTestClick(x: number, y: number): void;
  paintOutputTest(width: number, height: number): void;
  takeClipboardText(text: string): void;
  hasToolbarPicture(id: number): boolean;
  paintToolbarPicture(id: number): void;
  ccall(name: string, returns: string | null, types: string[], args: unknown[], options?: { async: boolean }): unknown;
}

export type ModuleFactory = (options: { zarvoPage: PageCallbacks; locateFile?: (name: string) => string }) => Promise<ZarvoModule>;

// Calls into the module one at a time: a call that waits for a dialog holds the others back until it has ended, as
// the desktop's modal dialogs hold back its event loop.
export class ModuleQueue {
  private tail: Promise<unknown> = Promise.resolve();
  private pending = 0;

  constructor(private readonly afterEach: () => void) {}

  get busy(): boolean {
    return this.pending > 0;
  }

  run<T>(call: () => T | Promise<T>): Promise<T> {
    this.pending += 1;
    const result = this.tail.then(call);
    this.tail = result
      .catch((error: unknown) => console.error(error))
      .finally(() => {
        this.pending -= 1;
        this.afterEach();
      });
    return result;
  }
}
