// The browser editor's page: the frame around the keyboard view (caption, menu bar, toolbar, status bar), built from
// the core's tables, with the page's dialogs and files behind the module's questions.
import {
  commands, contractVersion, defaultTemplates, locks, modifiers, view, zarvoClick, zarvoCommand, zarvoKey, zarvoStart,
  type RequestHandlers,
} from 'zarvo-contract';

import { makeCanvas } from './canvas';
import { PageClipboard } from './clipboard';
import {
  askAsciiCode, askNumber, askQuestion, askScanCode, confirmModelChange, setDialogTexts, setProgramPicture, showAbout,
  showKeyWords, showMessage,
} from './dialogs';
import { PageFiles } from './files';
import { closeForm, nextFormEvent, openForm } from './forms';
import { makeOutputTest, type OutputTestWindow } from './outputtest';
import { pageReach, showBrowserSupport } from './support';
import { programPictureUrl, toolbarPicture } from './toolbar-pictures';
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

function label(menuLabel: string): { text: string; hint: string; mnemonic: string } {
  const [text = '', hint = ''] = menuLabel.split('\t');
  const mnemonic = /&([^&])/.exec(text)?.[1]?.toLowerCase() ?? '';
  return { text: text.replace(/&(.)/g, '$1'), hint, mnemonic };
}

// A label's text into `element` with its mnemonic letter underlined, as the desktop's menus show it.
function showLabel(element: HTMLElement, menuLabel: string): void {
  const [text = ''] = menuLabel.split('\t');
  const at = text.search(/&[^&]/);
  const plain = (part: string): string => part.replace(/&(.)/g, '$1');
  if (at < 0) {
    element.textContent = plain(text);
    return;
  }
  const underlined = document.createElement('u');
  underlined.textContent = text.charAt(at + 1);
  element.replaceChildren(plain(text.slice(0, at)), underlined, plain(text.slice(at + 2)));
}

async function main(): Promise<void> {
  const canvasElement = document.getElementById('view') as HTMLCanvasElement;
  const context = canvasElement.getContext('2d', { alpha: false });
  if (!context) throw new Error('no 2D canvas');
  // Before anything else: a page of plain HTTP has neither WebHID nor the file pickers, whatever the browser.
  const reach = pageReach();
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
  // While the module waits for the page (a file or save picker, a dialog, a device chooser, a transfer's pauses)
  // its call is suspended, and a direct call into it then would be taken for the waiting one's return: the page
  // would hang for good. Everything that calls the module directly asks this first.
  let waits = 0;
  const moduleWaiting = (): boolean => waits > 0 || transfer.running;
  // What the last finished call left, for the questions asked while a call waits.
  let modified = false;

  const paintNow = (): void => {
    if (!module) return;
    module.paint(view.width, view.height);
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
    canvas: makeCanvas(context, view.width - 1),
    repaint: () => requestRepaint(),
    pickedFile: (path) => files?.takePicked(path) ?? null,
    pickedFileStored: (path, version) => files?.stored(path, version),
    outputTest: (active, text) => outputTest?.update(active, text),
    transfer: transfer.callbacks,
    status: (text) => {
      statusMessage.textContent = text;
    },
    clipboardWrite: (text) => clipboard.write(text),
    ask: async (kind, details) => {
      // The module asks while its call still runs (it waits only after this returns), so what it asked to repaint
      // before is painted now, as the desktop paints while its dialogs are up: the port chosen shows during the
      // waits that follow.
      if (repaintPending) {
        repaintPending = false;
        paintNow();
      }
      waits += 1;
      try {
        return await answers[kind](details);
      } finally {
        waits -= 1;
      }
    },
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
  showBrowserSupport(document.getElementById('client') as HTMLElement, reach, tables.connection);
  const m = module;
  const t = tables;
  outputTest = makeOutputTest(document.getElementById('client') as HTMLElement, canvasElement, callbacks,
                              () => module, (call) => queue.run(call));

  // The view is laid out in CSS pixels and drawn in the screen's own: its backing store is the CSS size times the
  // device pixel ratio (which a browser zoom changes too), so its letters are as sharp as the page's text.
  const fitCanvas = (): boolean => {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(view.width * ratio);
    const height = Math.round(view.height * ratio);
    canvasElement.style.width = `${view.width}px`;
    canvasElement.style.height = `${view.height}px`;
    const changed = canvasElement.width !== width || canvasElement.height !== height;
    if (changed) {
      canvasElement.width = width;
      canvasElement.height = height;
    }
    context.setTransform(width / view.width, 0, 0, height / view.height, 0, 0);
    return changed;
  };
  fitCanvas();
  window.addEventListener('resize', () => {
    if (fitCanvas()) requestRepaint();
  });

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

  const closeMenu = (keepFocus = false): void => {
    if (!openMenu) return;
    openMenu.hidden = true;
    openMenu.previousElementSibling?.setAttribute('aria-expanded', 'false');
    openMenu = null;
    setMessage(t.idlePrompt);
    // As on the desktop, the keyboard view has the keys again once the menu is closed.
    if (!keepFocus) canvasElement.focus();
  };

  // The menus in order, for the keyboard: Alt+letter, F10 and the arrows.
  interface MenuEntry { title: HTMLButtonElement; list: HTMLElement; mnemonic: string; open(): boolean }
  const menuEntries: MenuEntry[] = [];
  const itemsOf = (list: HTMLElement): HTMLButtonElement[] =>
    Array.from(list.querySelectorAll<HTMLButtonElement>('button[data-command]')).filter((b) => !b.disabled);
  const openWithKeys = (entry: MenuEntry): void => {
    if (!entry.open()) return;
    (itemsOf(entry.list)[0] ?? entry.title).focus();
  };

  t.menus.forEach((definition) => {
    const holder = document.createElement('div');
    holder.className = 'menu';
    const title = document.createElement('button');
    title.type = 'button';
    showLabel(title, definition.title);
    title.tabIndex = menuEntries.length === 0 ? 0 : -1;
    if (label(definition.title).mnemonic) title.setAttribute('aria-keyshortcuts', `Alt+${label(definition.title).mnemonic.toUpperCase()}`);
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
      showLabel(name, item.label);
      entry.dataset['mnemonic'] = label(item.label).mnemonic;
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
    const open = (): boolean => {
      if (queue.busy || moduleWaiting()) return false;
      closeMenu(true);
      for (const entry of list.querySelectorAll<HTMLButtonElement>('button[data-command]')) {
        const s = state(Number(entry.dataset['command']));
        entry.disabled = !s.enabled;
        entry.setAttribute('role', s.checked ? 'menuitemcheckbox' : 'menuitem');
        if (s.checked) entry.setAttribute('aria-checked', 'true'); else entry.removeAttribute('aria-checked');
      }
      list.hidden = false;
      title.setAttribute('aria-expanded', 'true');
      openMenu = list;
      return true;
    };
    title.addEventListener('click', () => {
      if (openMenu === list) closeMenu(); else open();
    });
    title.addEventListener('mouseenter', () => {
      if (openMenu && openMenu !== list) open();
    });
    holder.append(title, list);
    menuBar.append(holder);
    menuEntries.push({ title, list, mnemonic: label(definition.title).mnemonic, open });
  });

  // The menus by keyboard, as the desktop's: in the bar Left and Right move, Down opens; in a menu
  // Up and Down move, Left and Right go to the next menu, a letter runs the item it underlines (or moves between
  // the items that share it), Escape closes the menu back to its title, and Escape again back to the view.
  const menuIndexOf = (element: Element | null): number =>
    menuEntries.findIndex((e) => element !== null && (e.title === element || e.list.contains(element)));
  const focusTitle = (index: number): void => {
    const count = menuEntries.length;
    const entry = menuEntries[((index % count) + count) % count];
    if (!entry) return;
    for (const e of menuEntries) e.title.tabIndex = e === entry ? 0 : -1;
    entry.title.focus();
  };
  menuBar.addEventListener('keydown', (event) => {
    const index = menuIndexOf(event.target as Element);
    const entry = menuEntries[index];
    if (!entry || event.ctrlKey || event.metaKey) return;
    const inList = event.target !== entry.title;
    const step = (by: number): void => {
      const next = menuEntries[(index + by + menuEntries.length) % menuEntries.length];
      if (!next) return;
      if (openMenu) {
        openWithKeys(next);
      } else {
        focusTitle(index + by);
      }
    };
    let handled = true;
    if (event.key === 'ArrowLeft') {
      step(-1);
    } else if (event.key === 'ArrowRight') {
      step(1);
    } else if (event.key === 'Escape') {
      if (openMenu) {
        closeMenu(true);
        focusTitle(index);
      } else {
        canvasElement.focus();
      }
    } else if (!inList && event.key === 'ArrowDown') {
      // Enter and Space press the title as a click does: the menu opens and Tab walks into its items.
      openWithKeys(entry);
    } else if (inList && (event.key === 'ArrowDown' || event.key === 'ArrowUp' || event.key === 'Home' ||
                          event.key === 'End')) {
      const items = itemsOf(entry.list);
      const at = items.indexOf(event.target as HTMLButtonElement);
      const to = event.key === 'Home' ? 0 : event.key === 'End' ? items.length - 1
        : (at + (event.key === 'ArrowDown' ? 1 : -1) + items.length) % items.length;
      items[to]?.focus();
    } else if (inList && event.key.length === 1 && !event.altKey) {
      const letter = event.key.toLowerCase();
      const items = itemsOf(entry.list).filter((b) => b.dataset['mnemonic'] === letter);
      if (items.length === 1) items[0]?.click();
      else if (items.length > 1) items[(items.indexOf(event.target as HTMLButtonElement) + 1) % items.length]?.focus();
    } else {
      handled = false;
    }
    if (handled) {
      event.preventDefault();
      event.stopPropagation();
    }
  });
  // A menu stays open while Tab walks its items, and closes once the focus has left the bar.
  menuBar.addEventListener('focusout', (event) => {
    const to = event.relatedTarget;
    if (openMenu && to instanceof Node && !menuBar.contains(to)) closeMenu(true);
  });
  // Alt+letter opens the menu it underlines (where two menus share it, each press goes on to the next), F10 the
  // bar; both wherever the focus is outside a dialog.
  document.addEventListener('keydown', (event) => {
    if (moduleWaiting() || document.querySelector('dialog[open]')) return;
    if (event.key === 'F10' && !event.altKey && !event.ctrlKey && !event.shiftKey) {
      event.preventDefault();
      if (openMenu) {
        closeMenu();
      } else if (menuIndexOf(document.activeElement) >= 0) {
        canvasElement.focus();
      } else {
        focusTitle(0);
      }
      return;
    }
    if (!event.altKey || event.ctrlKey || event.metaKey || event.key.length !== 1) return;
    const letter = event.code.startsWith('Key') ? event.code.slice(3).toLowerCase() : event.key.toLowerCase();
    const matching = menuEntries.filter((e) => e.mnemonic === letter);
    if (matching.length === 0) return;
    event.preventDefault();
    const current = menuEntries.findIndex((e) => e.list === openMenu);
    const after = matching.find((e) => menuEntries.indexOf(e) > current) ?? matching[0];
    if (after) openWithKeys(after);
  }, true);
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

  const programPicture = programPictureUrl(m, callbacks);
  setProgramPicture(programPicture);
  // The tab shows the program's picture too.
  const tabIcon = document.querySelector<HTMLLinkElement>('link[rel="icon"]');
  if (tabIcon && programPicture) tabIcon.href = programPicture;

  const lockIndicators = Array.from(statusBar.querySelectorAll<HTMLElement>('.indicator'));
  const updateLocks = (event: KeyboardEvent | MouseEvent): void => {
    const on = [event.getModifierState('CapsLock'), event.getModifierState('NumLock'),
                event.getModifierState('ScrollLock')];
    ['CAP', 'NUM', 'SCRL'].forEach((text, i) => {
      const indicator = lockIndicators[i];
      if (indicator) indicator.textContent = on[i] ? text : '';
    });
  };

  // The view is a picture: its selected key's name and content are told as text too.
  const viewKey = document.getElementById('view-key') as HTMLElement;
  function describeView(): void {
    const [name = '', content = ''] = m.selectedKeyText().split('\t');
    const text = `Key Name: ${name}, Key content: ${content}`;
    if (viewKey.textContent !== text) viewKey.textContent = text;
  }

  function afterCommand(): void {
    modified = m.isModified();
    describeView();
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
    // The view takes the focus itself; the browser's own focus change at the end of the press would take it from
    // a message box the click raised.
    event.preventDefault();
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
    // A transfer swallows the keys, as the desktop's window does, and so does any wait of the module (a picker or
    // a dialog is modal there): the module is not even asked which key it is.
    if (moduleWaiting()) return;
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
    // A focused toolbar button keeps its own keys (Enter and Space press it).
    if (event.target instanceof Element && event.target.closest('#toolbar')) return;
    // Tab moves the focus between the bars, the view and the status line unless the view itself has it.
    if (event.key === 'Tab' && event.target !== canvasElement && event.target !== outputTest?.textBox) return;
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
    if (transfer.running || (moduleWaiting() ? modified : m.isModified())) {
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
