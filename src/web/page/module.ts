// The WebAssembly module's interface as the page uses it: the types are the contract's, generated from
// src/web/contract/PageContract.h into build/web/generated/contract.ts ('zarvo-contract').
import type { Ccall, ModuleBindings, PageCallbacks } from 'zarvo-contract';

export type { ConnectionNotes, PageCallbacks, Tables } from 'zarvo-contract';

// The page's files, which the document reads and writes (src/web/files): bytes put in before it reads them, taken
// out after it wrote them; a file's version grows with each change (0: no file).
// The page must not call these while a question waits (this emscripten would take the call for the waiting one).
export type PageFileAccess = Pick<ModuleBindings, 'putFile' | 'takeFile' | 'fileVersion' | 'makeFolders'>;

export interface ZarvoModule extends ModuleBindings, Ccall {}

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
