// Read From KB and Write Into KB on the page: the port question, the progress bar over the keyboard view, and the
// page held still while such a command runs. The module's call is suspended for the whole transfer (each pause of
// the keyboard's procedure is a wait of the browser's clock), so meanwhile the page takes no input and makes no
// call into the module; the module draws the progress texts itself, and this bar follows its steps.
import type { PortQuestion, TransferCallbacks } from 'zarvo-contract';

import { build, run } from './dialogs';

export class PageTransfer {
  private busy = false;
  private bar: HTMLProgressElement | null = null;

  constructor(private readonly frame: HTMLElement, private readonly canvas: HTMLCanvasElement) {}

  // True from the click on Read From KB or Write Into KB to the command's end.
  get running(): boolean {
    return this.busy;
  }

  readonly callbacks: TransferCallbacks = {
    running: (on) => {
      this.busy = on;
      // Menus, toolbar and view take no clicks and no focus while it runs; the questions and messages of the
      // command are dialogs outside the frame and keep theirs.
      this.frame.inert = on;
      if (on) return;
      this.removeBar();
      if (document.activeElement === null || document.activeElement === document.body) this.canvas.focus();
    },
    openBar: (id, left, top, right, bottom, minimum, maximum) => {
      this.removeBar();
      const bar = document.createElement('progress');
      bar.id = `control-${id}`;
      bar.max = maximum - minimum + 1;
      bar.value = 0;
      bar.setAttribute('aria-label', 'Transfer progress');
      const host = this.canvas.parentElement as HTMLElement;
      if (getComputedStyle(host).position === 'static') host.style.position = 'relative';
      Object.assign(bar.style, {
        position: 'absolute', left: `${this.canvas.offsetLeft + left}px`, top: `${this.canvas.offsetTop + top}px`,
        width: `${right - left}px`, height: `${bottom - top}px`, margin: '0', boxSizing: 'border-box',
      });
      host.append(bar);
      this.bar = bar;
    },
    stepBar: (position) => {
      if (this.bar) this.bar.value = Math.min(position, this.bar.max);
    },
    closeBar: () => this.removeBar(),
    // The view's width | height << 16, in the CSS pixels it is drawn in.
    viewSize: () => this.canvas.offsetWidth | (this.canvas.offsetHeight << 16),
  };

  private removeBar(): void {
    this.bar?.remove();
    this.bar = null;
  }
}

// The desktop's Select Communication Port: the port list with OK and Cancel. The index chosen, or null for Cancel.
export function askPort(question: PortQuestion): Promise<number | null> {
  const built = build(question.caption);
  const label = document.createElement('label');
  label.textContent = question.label;
  const list = document.createElement('select');
  list.id = 'port-list';
  question.choices.forEach((text, index) => {
    const option = document.createElement('option');
    option.value = String(index);
    option.textContent = text;
    list.append(option);
  });
  list.selectedIndex = question.choice;
  label.htmlFor = list.id;
  built.body.append(label, list);
  return run<number | null>(built, [{ text: 'OK', value: () => list.selectedIndex, isDefault: true },
                                    { text: 'Cancel', value: () => null }], null, list);
}
