// The system clipboard for Cut, Copy and Paste. The module keeps a clipboard of the page's own (the core asks for
// its text synchronously); this hands it the system clipboard's text before a paste and gives the system clipboard
// every text copied, wherever the browser lets the page do so. Where it does not (no clipboard API, or the visitor
// refused), keys are still copied and pasted within the page.
import type { ZarvoModule } from './module';

export class PageClipboard {
  constructor(private readonly module: () => ZarvoModule | undefined) {}

  // A copy or cut: the system clipboard gets it too. A refusal leaves the page's own copy, which is enough here.
  write(text: string): void {
    const clipboard = navigator.clipboard as Clipboard | undefined;
    if (typeof clipboard?.writeText !== 'function') return;
    clipboard.writeText(text).catch(() => undefined);
  }

  // Text the browser handed over with a paste event (Ctrl+V in the page): no permission is needed for it.
  take(text: string): void {
    this.module()?.takeClipboardText(text);
  }

  // Before a Paste from the menu, the toolbar or a shortcut: the system clipboard's text where the page may read
  // it (the browser may ask the visitor first). A refused or missing permission, or text that is not plain, leaves
  // the page's own clipboard as it is.
  refresh(): Promise<void> {
    return this.read(['granted', 'prompt']);
  }

  // When the page gets the focus back: the system clipboard's text only where reading it asks nobody, so Paste
  // shows enabled for text copied in another program.
  refreshIfGranted(): Promise<void> {
    return this.read(['granted']);
  }

  private async read(allowed: PermissionState[]): Promise<void> {
    const clipboard = navigator.clipboard as Clipboard | undefined;
    if (typeof clipboard?.readText !== 'function') return;
    try {
      const status = await navigator.permissions.query({ name: 'clipboard-read' as PermissionName });
      if (!allowed.includes(status.state)) return;
      this.take(await clipboard.readText());
    } catch {
      // Browsers without the permission's name, or a read refused: the page's own clipboard serves.
    }
  }
}
