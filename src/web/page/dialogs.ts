// The editor's modal dialogs as HTML <dialog> elements: Tab moves between the controls, Enter presses the default
// button, Escape cancels. Every control carries the editor's own label text, so assistive technology (and the
// tests) find it by that text. Layouts given in dialog units are placed with the desktop's base units for its
// dialog font (Carlito 11 px).
import {
  dialogBaseUnits, type DialogTexts, type KeyWordRow, type MessageIcon, type NumberLayout, type QuestionButton,
} from 'zarvo-contract';

// A dialog unit is a quarter of the font's average character width across, an eighth of its height down.
export const ux = (units: number): number => Math.trunc((units * dialogBaseUnits.x + 2) / 4);
export const uy = (units: number): number => Math.trunc((units * dialogBaseUnits.y + 4) / 8);

// The texts the desktop's dialogs show, from the editor core (the module's tables); set before any dialog opens.
let texts: DialogTexts | undefined;
export function setDialogTexts(coreTexts: DialogTexts): void {
  texts = coreTexts;
}
function coreText(name: keyof DialogTexts): string {
  return texts?.[name] ?? '';
}

interface Built {
  dialog: HTMLDialogElement;
  body: HTMLElement;
  buttons: HTMLElement;
}

export function build(caption: string): Built {
  const dialog = document.createElement('dialog');
  dialog.className = 'zarvo-dialog';
  const title = document.createElement('div');
  title.className = 'caption';
  title.id = `caption-${Math.random().toString(36).slice(2)}`;
  title.textContent = caption;
  dialog.setAttribute('aria-labelledby', title.id);
  const body = document.createElement('div');
  body.className = 'body';
  const buttons = document.createElement('div');
  buttons.className = 'buttons';
  dialog.append(title, body, buttons);
  document.body.append(dialog);
  return { dialog, body, buttons };
}

// Shows the dialog until a button ends it; Escape (the dialog's cancel) gives `cancelValue`.
export function run<T>(built: Built, labels: { text: string; value: () => T | undefined; isDefault?: boolean }[],
                cancelValue: T, focus?: HTMLElement): Promise<T> {
  return new Promise<T>((resolve) => {
    let settled = false;
    const finish = (value: T): void => {
      if (settled) return;
      settled = true;
      built.dialog.close();
      built.dialog.remove();
      resolve(value);
    };
    for (const { text, value, isDefault } of labels) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text;
      if (isDefault) button.classList.add('default');
      button.addEventListener('click', () => {
        const result = value();
        if (result !== undefined) finish(result);
      });
      built.buttons.append(button);
    }
    built.dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      finish(cancelValue);
    });
    built.dialog.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.target instanceof HTMLButtonElement) return;
      const preferred = built.buttons.querySelector<HTMLButtonElement>('button.default');
      if (preferred) {
        event.preventDefault();
        preferred.click();
      }
    });
    built.dialog.showModal();
    const first = focus ?? built.buttons.querySelector<HTMLButtonElement>('button.default') ??
      built.buttons.querySelector<HTMLButtonElement>('button');
    first?.focus();
    // A value the dialog suggests is selected, as in the desktop's edits: what the user types replaces it.
    if (first instanceof HTMLInputElement) first.select();
  });
}

function paragraph(parent: HTMLElement, text: string): void {
  for (const line of text.split('\n')) {
    const p = document.createElement('p');
    p.textContent = line;
    parent.append(p);
  }
}

export function showMessage(text: string, caption: string, icon: MessageIcon): Promise<null> {
  const built = build(caption);
  built.dialog.setAttribute('role', 'alertdialog');
  built.dialog.dataset['icon'] = icon;
  paragraph(built.body, text);
  return run(built, [{ text: 'OK', value: () => null, isDefault: true }], null);
}

export function askQuestion(text: string, caption: string, buttons: QuestionButton[]): Promise<QuestionButton> {
  const built = build(caption);
  built.dialog.setAttribute('role', 'alertdialog');
  built.dialog.dataset['icon'] = 'question';
  paragraph(built.body, text);
  const cancel = buttons.includes('Cancel') ? 'Cancel' : 'No';
  const answer = run(built, buttons.map((b, i) => ({ text: b, value: () => b, isDefault: i === 0 })), cancel);
  addMnemonics(built);
  return answer;
}

// Y, N and C answer a question box as its buttons' underlined letters do on the desktop.
function addMnemonics(built: Built): void {
  const byLetter = new Map<string, HTMLButtonElement>();
  for (const button of built.buttons.querySelectorAll('button')) {
    const text = button.textContent ?? '';
    const letter = text.charAt(0).toLowerCase();
    if (!letter || byLetter.has(letter)) continue;
    byLetter.set(letter, button);
    const underlined = document.createElement('u');
    underlined.textContent = text.charAt(0);
    button.replaceChildren(underlined, text.slice(1));
    button.setAttribute('aria-keyshortcuts', letter.toUpperCase());
  }
  built.dialog.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey) return;
    const button = byLetter.get(event.key.toLowerCase());
    if (!button) return;
    event.preventDefault();
    button.click();
  });
}

export function confirmModelChange(): Promise<QuestionButton> {
  // The Select Keyboard dialog of the desktop: its two lines, Yes and No.
  const built = build(coreText('selectKeyboardCaption'));
  paragraph(built.body, coreText('selectKeyboardLines'));
  const answer = run<QuestionButton>(built, [{ text: 'Yes', value: () => 'Yes', isDefault: true },
                                             { text: 'No', value: () => 'No' }], 'No');
  addMnemonics(built);
  return answer;
}

// The program's picture for About (an image address); set at the start.
let programPicture = '';
export function setProgramPicture(url: string): void {
  programPicture = url;
}

export function showAbout(): Promise<null> {
  const built = build(coreText('aboutCaption'));
  built.body.classList.add('about');
  if (programPicture) {
    const icon = document.createElement('img');
    icon.src = programPicture;
    icon.width = 32;
    icon.height = 32;
    icon.alt = '';
    icon.className = 'program-icon';
    built.body.append(icon);
  }
  paragraph(built.body, coreText('aboutVersionLine'));
  return run(built, [{ text: 'OK', value: () => null, isDefault: true }], null);
}

export function showKeyWords(groups: KeyWordRow[][]): Promise<null> {
  const built = build(coreText('keyWordsCaption'));
  const table = document.createElement('table');
  table.className = 'keywords';
  const head = document.createElement('thead');
  const titles = document.createElement('tr');
  for (const title of coreText('keyWordsHeader').split(/\t+/).map((t) => t.trim())) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = title;
    titles.append(cell);
  }
  head.append(titles);
  table.append(head);
  for (const group of groups) {
    const section = document.createElement('tbody');
    for (const row of group) {
      const tr = document.createElement('tr');
      const word = document.createElement('th');
      word.scope = 'row';
      word.textContent = row.word;
      const description = document.createElement('td');
      description.textContent = row.description;
      tr.append(word, description);
      section.append(tr);
    }
    table.append(section);
  }
  const note = document.createElement('div');
  note.className = 'keywords-note';
  paragraph(note, coreText('keyWordsNote').replace(/\n$/, ''));
  built.body.append(table, note);
  return run(built, [{ text: 'OK', value: () => null, isDefault: true }], null);
}

function place(element: HTMLElement, x: number, y: number, width?: number, height?: number): void {
  element.style.position = 'absolute';
  element.style.left = `${x}px`;
  element.style.top = `${y}px`;
  if (width !== undefined) element.style.width = `${width}px`;
  if (height !== undefined) element.style.height = `${height}px`;
}

// Put Delay Time and Put Shift Level Code: a number edit with arrows that holds only values of its range.
export function askNumber(layout: NumberLayout): Promise<number | null> {
  const built = build(layout.caption);
  built.body.classList.add('units');
  built.body.style.width = `${ux(layout.width)}px`;
  built.body.style.height = `${uy(layout.height)}px`;
  const label = document.createElement('label');
  label.textContent = layout.label;
  place(label, ux(layout.labelX), uy(layout.labelY));
  const edit = document.createElement('input');
  edit.type = 'number';
  edit.min = String(layout.minimum);
  edit.max = String(layout.maximum);
  edit.value = String(layout.value);
  edit.id = 'number-edit';
  label.htmlFor = edit.id;
  place(edit, layout.editLeft, layout.editTop, layout.editRight - layout.editLeft, layout.editBottom - layout.editTop);
  const range = document.createElement('span');
  range.textContent = layout.rangeLabel;
  place(range, ux(layout.rangeLabelX), uy(layout.rangeLabelY));
  built.body.append(label, edit, range);
  built.buttons.classList.add('side');
  built.buttons.style.left = `${ux(layout.buttonX)}px`;
  const value = (): number => {
    // Like the arrows' edit, a value outside the range is held at its nearest end.
    const typed = Math.trunc(Number(edit.value));
    const number = Number.isFinite(typed) ? typed : layout.minimum;
    return Math.min(layout.maximum, Math.max(layout.minimum, number));
  };
  return run<number | null>(built, [{ text: 'OK', value, isDefault: true }, { text: 'Cancel', value: () => null }],
                            null, edit);
}

export function askAsciiCode(caption: string, text: string): Promise<string | null> {
  const built = build(caption);
  const label = document.createElement('label');
  label.textContent = coreText('asciiCodeLabel');
  const edit = document.createElement('input');
  edit.type = 'text';
  edit.value = text;
  edit.id = 'ascii-code-edit';
  label.htmlFor = edit.id;
  const range = document.createElement('span');
  range.textContent = coreText('asciiCodeRange');
  built.body.append(label, edit, range);
  return run<string | null>(built, [{ text: 'OK', value: () => edit.value, isDefault: true },
                                    { text: 'Cancel', value: () => null }], null, edit);
}

export function askScanCode(caption: string, words: string[], text: string): Promise<string | null> {
  const built = build(caption);
  const label = document.createElement('label');
  label.textContent = coreText('scanCodeLabel');
  const edit = document.createElement('input');
  edit.type = 'text';
  edit.value = text;
  edit.id = 'scan-code-edit';
  const list = document.createElement('datalist');
  list.id = 'scan-code-words';
  for (const word of words) {
    const option = document.createElement('option');
    option.value = word;
    list.append(option);
  }
  edit.setAttribute('list', list.id);
  label.htmlFor = edit.id;
  built.body.append(label, edit, list);
  return run<string | null>(built, [{ text: 'OK', value: () => edit.value, isDefault: true },
                                    { text: 'Cancel', value: () => null }], null, edit);
}

// The page's own file name question where the browser has no save picker: the name of the download.
export function askFileName(title: string, proposed: string, okText: string): Promise<string | null> {
  const built = build(title);
  const label = document.createElement('label');
  label.textContent = 'File name:';
  const edit = document.createElement('input');
  edit.type = 'text';
  edit.value = proposed;
  edit.id = 'file-name-edit';
  label.htmlFor = edit.id;
  built.body.append(label, edit);
  const value = (): string | undefined => (edit.value.trim().length > 0 ? edit.value.trim() : undefined);
  return run<string | null>(built, [{ text: okText, value, isDefault: true }, { text: 'Cancel', value: () => null }],
                            null, edit);
}
