// The browser editor's page: the frame around the keyboard view (caption, menu bar, toolbar, status bar), built from
// the core's tables, with the page's dialogs and files behind the module's questions.
import {
  commands, contractVersion, defaultTemplates, locks, modifiers, view, zarvoClick, zarvoCommand, zarvoKey, zarvoStart,
  type RequestHandlers,
} from 'zarvo-contract';

import { makeCanvas } from './canvas';
import { PageClipboard } from './clipboard';
import {
  askAsciiCode, askNumber, askQuestion, askScanCode, confirmModelChange, setDialogTexts, showAbout, showKeyWords,
  showMessage,
} from './dialogs';
import { PageFiles } from './files';
import { closeForm, nextFormEvent, openForm } from './forms';
import { makeOutputTest, type OutputTestWindow } from './outputtest';
import { showBrowserSupport } from './support';
import { toolbarPicture } from './toolbar-pictures';
import { ModuleQueue, type ModuleFactory, type PageCallbacks, type Tables, type ZarvoModule } from './module';
import { askPort, PageTransfer } from './transfer';

// What the page says instead of the editor when the module it loaded was built from another contract (a cached
// page beside a newer module, or the other way round): driving it could only go wrong.
const kVersionMismatch = 'This page and its editor module are of different versions. Reload the page.';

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
  const defaults = Promise.all(defaultTemplates.map(async (name) => {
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

  const answers: RequestHandlers = {
    'message': (d) => showMessage(d.text, d.caption, d.icon),
    'question': (d) => askQuestion(d.text, d.caption, d.buttons),
    'selectport': (d) => askPort(d),
    'selectkeyboard': () => confirmModelChange(),
    'about': () => showAbout(),
    'keywords': (d) => showKeyWords(d.groups),
    'number': (d) => askNumber(d),
    'asciicode': (d) => askAsciiCode(d.caption, d.text),
    'scancode': (d) => askScanCode(d.caption, d.words, d.text),
    'form.open': (d) => openForm(d),
    'form.next': (d) => nextFormEvent(d.show),
    'form.close': () => closeForm(),
    'open': (d) => files?.open(d.accept) ?? null,
    'save': (d) => files?.save(d.title, d.proposedName ?? '', d.okButtonText ?? 'Save', d.accept) ?? null,
  };

  const callbacks: PageCallbacks = {
    canvas: makeCanvas(context),
    repaint: () => requestRepaint(),
    pickedFile: (path) => files?.takePicked(path) ?? null,
    pickedFileStored: (path, version) => files?.stored(path, version),
    outputTest: (active, text) => outputTest?.update(active, text),
    transfer: transfer.callbacks,
    status: (text) => {
      statusMessage.textContent = text;
    },
    clipboardWrite: (text) => clipboard.write(text),
    ask: async (kind, details) => answers[kind](details),
  };

  const factory = (await import(/* webpackIgnore: true */ './zarvo-web.js' as string)).default as ModuleFactory;
  const loaded = await factory({ zarvoPage: callbacks });
  if (typeof loaded.contractVersion !== 'function' || loaded.contractVersion() !== contractVersion) {
    const client = document.getElementById('client') as HTMLElement;
    const sentence = document.createElement('p');
    sentence.id = 'version-mismatch';
    sentence.setAttribute('role', 'alert');
    sentence.textContent = kVersionMismatch;
    client.replaceChildren(sentence);
    return;
  }
  module = loaded;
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

  canvasElement.width = view.width;
  canvasElement.height = view.height;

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
      if (id === commands.Paste) await clipboard.refresh();
      await zarvoCommand(m, id);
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
    toolbar.hidden = !state(commands.ViewToolbar).checked;
    statusBar.hidden = !state(commands.ViewStatusBar).checked;
    if (repaintPending) {
      repaintPending = false;
      requestRepaint();
    }
    if (files) void files.flush();
  }

  // ---- the view's input
  canvasElement.addEventListener('mousedown', (event) => {
    // A click while a command still runs is handled after it, as the desktop's event queue does; dropping it would
    // leave the keys typed next going into the key that was selected before. Transfers and dialogs make the view
    // inert, so no click reaches it then.
    if (event.button !== 0) return;
    canvasElement.focus();
    updateLocks(event);
    const box = canvasElement.getBoundingClientRect();
    const x = Math.floor(event.clientX - box.left);
    const y = Math.floor(event.clientY - box.top);
    void queue.run(() => zarvoClick(m, x, y));
  });

  const modifiersOf = (event: KeyboardEvent): number =>
    (event.shiftKey ? modifiers.shift : 0) | (event.ctrlKey ? modifiers.control : 0) |
    (event.altKey ? modifiers.alt : 0) | (event.metaKey ? modifiers.meta : 0);
  const shortcutKey = (event: KeyboardEvent): string => (event.key.length === 1 ? event.key.toUpperCase() : event.key);

  const onKey = (event: KeyboardEvent, release: boolean): void => {
    // A transfer swallows the keys, as the desktop's window does; the module is not even asked which key it is.
    if (transfer.running) return;
    if (event.target instanceof Element && event.target.closest('dialog, #menubar')) return;
    if (document.querySelector('dialog[open]')) return;
    updateLocks(event);
    const modifierBits = modifiersOf(event);
    if (!release) {
      const shortcut = t.shortcuts.find((s) => s.modifiers === modifierBits && s.key === shortcutKey(event));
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
    const lockBits = (event.getModifierState('CapsLock') ? locks.capsLock : 0) |
      (event.getModifierState('NumLock') ? locks.numLock : 0) |
      (event.getModifierState('ScrollLock') ? locks.scrollLock : 0);
    const text = event.key.length === 1 ? event.key : '';
    void queue.run(() => zarvoKey(m, event.code, release ? 1 : 0, event.repeat ? 1 : 0, modifierBits, lockBits, text));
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

  await queue.run(() => zarvoStart(m));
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
