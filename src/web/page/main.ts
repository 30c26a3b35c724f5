// The browser editor's page: the frame around the keyboard view (caption, menu bar, toolbar, status bar), built from
// the core's tables, with the page's dialogs and files behind the module's questions.
import { makeCanvas } from './canvas';
import { kPasteCommand, PageClipboard } from './clipboard';
import {
  askAsciiCode, askNumber, askQuestion, askScanCode, confirmModelChange, editorCaption, setDialogTexts, showAbout,
  showKeyWords,
  showMessage, type NumberLayout,
} from './dialogs';
import { PageFiles } from './files';
import { closeForm, nextFormEvent, openForm, type FormDescription } from './forms';
import { makeOutputTest, type OutputTestWindow } from './outputtest';
import { showBrowserSupport } from './support';
import { toolbarPicture } from './toolbar-pictures';
import { ModuleQueue, type ModuleFactory, type PageCallbacks, type Tables, type ZarvoModule } from './module';
import { askPort, kProgressDisplayBottom, PageTransfer, type PortQuestion } from './transfer';

const kShift = 1;
const kControl = 2;
const kAlt = 4;
const kMeta = 8;
const kDefaultTemplates = ['TQ210.txt', 'TQ230.txt', 'TQ480.txt', 'MV130.txt', 'MV150.txt', 'MV110.txt'];

declare global {
  interface Window {
    // Set once the module is instantiated and the view painted; the tests and the bench wait for it.
    // busy(): a call into the module (a command, a key, a click) has not ended yet; menus do not open meanwhile.
    zarvoReady?: { readyMs: number; repaintAll(count: number): number; busy(): boolean };
  }
}

function label(menuLabel: string): { text: string; hint: string } {
  const [text = '', hint = ''] = menuLabel.split('\t');
  return { text: text.replace(/&(.)/g, '$1'), hint };
}

async function main(): Promise<void> {
  const canvasElement = document.getElementById('view') as HTMLCanvasElement;
  const context = canvasElement.getContext('2d', { alpha: false });
  if (!context) throw new Error('no 2D canvas');
  showBrowserSupport(document.getElementById('client') as HTMLElement);
  // The six default text templates, served with the page, where Load Default reads them; fetched
  // while the fonts load.
  const defaults = Promise.all(kDefaultTemplates.map(async (name) => {
    const response = await fetch(`templates/${name}`);
    return { name, bytes: response.ok ? new Uint8Array(await response.arrayBuffer()) : null };
  }));
  await document.fonts.load('bold 12px "DejaVu Sans Mono"');
  await document.fonts.load('14px "Liberation Sans"');
  void document.fonts.load('11px Carlito');

  let module: ZarvoModule | undefined;
  let files: PageFiles | undefined;
  let repaintPending = false;
  let tables: Tables | undefined;
  const statusMessage = document.getElementById('status-message') as HTMLElement;
  let outputTest: OutputTestWindow | undefined;
  const transfer = new PageTransfer(document.getElementById('frame') as HTMLElement, canvasElement);
  const clipboard = new PageClipboard(() => module);

  const queue = new ModuleQueue(() => {
    if (!queue.busy) afterCommand();
  });

  const paintNow = (): void => {
    if (!module) return;
    module.paint(canvasElement.width, canvasElement.height);
  };
  const requestRepaint = (): void => {
    if (repaintPending) return;
    repaintPending = true;
    requestAnimationFrame(() => {
      // A call that waits for a dialog must not be entered again; its end repaints.
      if (queue.busy) return;
      repaintPending = false;
      paintNow();
    });
  };

  const callbacks: PageCallbacks = {
    canvas: makeCanvas(context),
    repaint: () => requestRepaint(),
    documentChanged: () => undefined,
    pickedFile: (path) => files?.takePicked(path) ?? null,
    pickedFileStored: (path, version) => files?.stored(path, version),
    outputTest: (active, text) => outputTest?.update(active, text),
    transfer: transfer.callbacks,
    status: (text) => {
      statusMessage.textContent = text;
    },
    clipboardWrite: (text) => clipboard.write(text),
    ask: async (kind, details) => {
      const d = details as Record<string, unknown>;
      switch (kind) {
        case 'message':
          return showMessage(String(d['text']), String(d['caption'] ?? editorCaption()), String(d['icon']));
        case 'question':
          return askQuestion(String(d['text']), String(d['caption']), d['buttons'] as string[]);
        case 'selectport':
          return askPort(d as unknown as PortQuestion);
        case 'selectkeyboard':
          return confirmModelChange();
        case 'about':
          return showAbout();
        case 'keywords':
          return showKeyWords(d['groups'] as { word: string; description: string }[][]);
        case 'number':
          return askNumber(d as unknown as NumberLayout);
        case 'asciicode':
          return askAsciiCode(String(d['caption']), String(d['text']));
        case 'scancode':
          return askScanCode(String(d['caption']), d['words'] as string[], String(d['text']));
        case 'form.open':
          return openForm(d as unknown as FormDescription);
        case 'form.next':
          return nextFormEvent((d['show'] ?? {}) as Record<string, unknown>);
        case 'form.close':
          return closeForm();
        case 'open':
          return files?.open(String(d['accept'] ?? '')) ?? null;
        case 'save':
          return files?.save(String(d['title']), String(d['proposedName'] ?? ''), String(d['okButtonText'] ?? 'Save'),
                             String(d['accept'] ?? '')) ?? null;
        default:
          return null;
      }
    },
  };

  const factory = (await import(/* webpackIgnore: true */ './zarvo-web.js' as string)).default as ModuleFactory;
  module = await factory({ zarvoPage: callbacks });
  for (const { name, bytes } of await defaults) {
    if (bytes) module.putFile(`/templates/${name}`, bytes);
  }
  files = new PageFiles(module);
  tables = JSON.parse(module.tables()) as Tables;
  setDialogTexts(tables.texts);
  const m = module;
  const t = tables;
  outputTest = makeOutputTest(document.getElementById('client') as HTMLElement, canvasElement, callbacks,
                              () => module, (call) => queue.run(call));

  canvasElement.width = Math.max(t.minimumWidth, 760);
  canvasElement.height = Math.max(t.minimumHeight, 370, kProgressDisplayBottom);

  // ---- the bars
  const menuBar = document.getElementById('menubar') as HTMLElement;
  const toolbar = document.getElementById('toolbar') as HTMLElement;
  const statusBar = document.getElementById('statusbar') as HTMLElement;
  const toolbarButtons = new Map<number, HTMLButtonElement>();
  let openMenu: HTMLElement | null = null;

  const prompt = (id: number): string => t.prompts[String(id)]?.status ?? '';
  const setMessage = (text: string): void => {
    statusMessage.textContent = text;
  };
  const state = (id: number): { enabled: boolean; checked: boolean } => {
    const bits = m.commandState(id);
    return { enabled: (bits & 1) !== 0, checked: (bits & 2) !== 0 };
  };

  const runCommand = (id: number): Promise<void> =>
    queue.run(async () => {
      if (id === kPasteCommand) await clipboard.refresh();
      await (m.ccall('zarvo_command', null, ['number'], [id], { async: true }) as Promise<void>);
    });

  const closeMenu = (): void => {
    if (!openMenu) return;
    openMenu.hidden = true;
    openMenu.previousElementSibling?.setAttribute('aria-expanded', 'false');
    openMenu = null;
    setMessage(t.idlePrompt);
    // As on the desktop, the keyboard view has the keys again once the menu is closed.
    canvasElement.focus();
  };

  t.menus.forEach((definition) => {
    const holder = document.createElement('div');
    holder.className = 'menu';
    const title = document.createElement('button');
    title.type = 'button';
    title.textContent = label(definition.title).text;
    title.setAttribute('role', 'menuitem');
    title.setAttribute('aria-haspopup', 'menu');
    title.setAttribute('aria-expanded', 'false');
    const list = document.createElement('div');
    list.setAttribute('role', 'menu');
    list.setAttribute('aria-label', label(definition.title).text);
    list.hidden = true;
    for (const item of definition.items) {
      if (item.id === 0) {
        const separator = document.createElement('hr');
        separator.setAttribute('role', 'separator');
        list.append(separator);
        continue;
      }
      const { text, hint } = label(item.label);
      const entry = document.createElement('button');
      entry.type = 'button';
      entry.dataset['command'] = String(item.id);
      entry.setAttribute('role', 'menuitem');
      entry.setAttribute('aria-label', text);
      const name = document.createElement('span');
      name.textContent = text;
      const keys = document.createElement('span');
      keys.className = 'hint';
      keys.textContent = hint;
      entry.append(name, keys);
      entry.addEventListener('mouseenter', () => setMessage(prompt(item.id)));
      entry.addEventListener('focus', () => setMessage(prompt(item.id)));
      entry.addEventListener('click', () => {
        closeMenu();
        void runCommand(item.id);
      });
      list.append(entry);
    }
    const open = (): void => {
      if (queue.busy) return;
      closeMenu();
      for (const entry of list.querySelectorAll<HTMLButtonElement>('button[data-command]')) {
        const s = state(Number(entry.dataset['command']));
        entry.disabled = !s.enabled;
        entry.setAttribute('role', s.checked ? 'menuitemcheckbox' : 'menuitem');
        if (s.checked) entry.setAttribute('aria-checked', 'true'); else entry.removeAttribute('aria-checked');
      }
      list.hidden = false;
      title.setAttribute('aria-expanded', 'true');
      openMenu = list;
    };
    title.addEventListener('click', () => (openMenu === list ? closeMenu() : open()));
    title.addEventListener('mouseenter', () => {
      if (openMenu && openMenu !== list) open();
    });
    holder.append(title, list);
    menuBar.append(holder);
  });
  document.addEventListener('mousedown', (event) => {
    if (openMenu && !(event.target instanceof Node && menuBar.contains(event.target))) closeMenu();
  });

  for (const id of t.toolbar) {
    if (id === 0) {
      const separator = document.createElement('span');
      separator.className = 'separator';
      toolbar.append(separator);
      continue;
    }
    const button = document.createElement('button');
    button.type = 'button';
    const tip = t.prompts[String(id)]?.tooltip;
    if (tip !== undefined) {
      button.title = tip;
      button.setAttribute('aria-label', tip);
    } else {
      button.setAttribute('aria-label', prompt(id));
    }
    const picture = toolbarPicture(m, callbacks, id);
    if (picture) {
      button.append(picture);
    } else {
      button.textContent = (tip ?? prompt(id)).split(' ').map((w) => w.charAt(0)).join('');
    }
    button.addEventListener('mouseenter', () => setMessage(prompt(id)));
    button.addEventListener('mouseleave', () => setMessage(t.idlePrompt));
    button.addEventListener('click', () => void runCommand(id));
    toolbar.append(button);
    toolbarButtons.set(id, button);
  }

  const lockIndicators = Array.from(statusBar.querySelectorAll<HTMLElement>('.indicator'));
  const updateLocks = (event: KeyboardEvent | MouseEvent): void => {
    const on = [event.getModifierState('CapsLock'), event.getModifierState('NumLock'),
                event.getModifierState('ScrollLock')];
    ['CAP', 'NUM', 'SCRL'].forEach((text, i) => {
      const indicator = lockIndicators[i];
      if (indicator) indicator.textContent = on[i] ? text : '';
    });
  };

  function afterCommand(): void {
    document.title = m.caption();
    (document.getElementById('caption') as HTMLElement).textContent = m.caption();
    for (const [id, button] of toolbarButtons) button.disabled = !state(id).enabled;
    toolbar.hidden = !state(59392).checked;
    statusBar.hidden = !state(59393).checked;
    if (repaintPending) {
      repaintPending = false;
      requestRepaint();
    }
    if (files) void files.flush();
  }

  // ---- the view's input
  canvasElement.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || queue.busy) return;
    canvasElement.focus();
    updateLocks(event);
    const box = canvasElement.getBoundingClientRect();
    const x = Math.floor(event.clientX - box.left);
    const y = Math.floor(event.clientY - box.top);
    void queue.run(() => m.ccall('zarvo_click', null, ['number', 'number'], [x, y], { async: true }) as Promise<void>);
  });

  const modifiersOf = (event: KeyboardEvent): number =>
    (event.shiftKey ? kShift : 0) | (event.ctrlKey ? kControl : 0) | (event.altKey ? kAlt : 0) |
    (event.metaKey ? kMeta : 0);
  const shortcutKey = (event: KeyboardEvent): string => (event.key.length === 1 ? event.key.toUpperCase() : event.key);

  const onKey = (event: KeyboardEvent, release: boolean): void => {
    // A transfer swallows the keys, as the desktop's window does; the module is not even asked which key it is.
    if (transfer.running) return;
    if (event.target instanceof Element && event.target.closest('dialog, #menubar')) return;
    if (document.querySelector('dialog[open]')) return;
    updateLocks(event);
    const modifiers = modifiersOf(event);
    if (!release) {
      const shortcut = t.shortcuts.find((s) => s.modifiers === modifiers && s.key === shortcutKey(event));
      if (shortcut) {
        event.preventDefault();
        void runCommand(shortcut.id);
        return;
      }
    }
    if (m.positionOfCode(event.code) === 0) return;
    // Keys with Alt and F10 belong to the menus and the browser; everything else the view may take.
    if (event.altKey || event.key === 'F10') return;
    // In the output test's text box the keys also do what they do there (the arrows move its caret).
    if (event.target !== outputTest?.textBox || event.key === 'Tab') event.preventDefault();
    const locks = (event.getModifierState('CapsLock') ? 1 : 0) | (event.getModifierState('NumLock') ? 2 : 0) |
      (event.getModifierState('ScrollLock') ? 4 : 0);
    const text = event.key.length === 1 ? event.key : '';
    void queue.run(() => m.ccall('zarvo_key', 'number',
                                 ['string', 'number', 'number', 'number', 'number', 'string'],
                                 [event.code, release ? 1 : 0, event.repeat ? 1 : 0, modifiers, locks, text],
                                 { async: true }) as Promise<number>);
  };
  document.addEventListener('keydown', (event) => onKey(event, false));
  document.addEventListener('keyup', (event) => onKey(event, true));

  window.addEventListener('focus', () => void queue.run(() => clipboard.refreshIfGranted()));

  // The browser's own warning before a page with unsaved work is left.
  window.addEventListener('beforeunload', (event) => {
    if (transfer.running || m.isModified()) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  await queue.run(() => m.ccall('zarvo_start', null, [], [], { async: true }) as Promise<void>);
  paintNow();
  repaintPending = false;
  setMessage(t.idlePrompt);
  canvasElement.focus();
  // From the navigation's start, as a visitor waits.
  const readyMs = performance.now();
  window.zarvoReady = {
    readyMs,
    busy: () => queue.busy,
    repaintAll(count: number): number {
      const from = performance.now();
      for (let i = 0; i < count; i += 1) paintNow();
      return (performance.now() - from) / count;
    },
  };
}

void main();
