// The core's forms (the settings dialogs) as modal HTML dialogs. The module sends the dialog as its layout: each
// control's kind, text, place in dialog units (or pixels), value and whether it shows; the page lays it out as the
// desktop does, in the dialog font's base units, and sends back what the user does, one event at a time: OK,
// Cancel or Escape, leaving an edit box, an arrow of a number edit, a number edit done with. What an event means
// (a message, a new value to show, the end of the dialog) the module decides and tells with its next question.
// Tab moves through the controls in the layout's order, Enter is OK, Escape is Cancel; every control is named by
// the editor's own text (its own, or its label's), inside a group named by the group box's title.
import {
  upDownWidth, type FormControl, type FormControlKind, type FormDescription, type FormEvent, type FormShow,
} from 'zarvo-contract';

import { ux, uy } from './dialogs';

const kSpinArrowsWidth = upDownWidth;
let formCount = 0;

class OpenForm {
  readonly dialog: HTMLDialogElement;
  private readonly elements = new Map<number, HTMLElement>();
  private readonly inputs = new Map<number, HTMLInputElement | HTMLSelectElement>();
  private readonly events: FormEvent[] = [];
  private waiting: ((event: FormEvent) => void) | null = null;
  private lastFocused: HTMLElement | null = null;
  private closing = false;

  constructor(private readonly description: FormDescription) {
    formCount += 1;
    const serial = formCount;

    this.dialog = document.createElement('dialog');
    this.dialog.className = 'zarvo-dialog zarvo-form';
    const title = document.createElement('div');
    title.className = 'caption';
    title.id = `form-${serial}-caption`;
    title.textContent = description.caption;
    this.dialog.setAttribute('aria-labelledby', title.id);
    const client = document.createElement('div');
    client.className = 'form-client';
    client.style.width = `${ux(description.width)}px`;
    client.style.height = `${uy(description.height)}px`;
    client.style.font = `${description.font.pixelSize}px ${description.font.family}, "MS Sans Serif", sans-serif`;
    this.dialog.append(title, client);

    // Group boxes first: the layout may list a group after the controls in it. Each goes into the page where its
    // first control does, so the page's order (and the Tab key's) stays the layout's.
    for (const control of description.controls) {
      if (control.kind === 'group') this.elements.set(control.index, this.make(control, serial));
    }
    const attach = (control: FormControl): void => {
      const element = this.elements.get(control.index);
      if (!element || element.parentElement) return;
      const container = description.controls[control.container];
      if (container) attach(container);
      (container ? this.elements.get(container.index) ?? client : client).append(element);
    };
    let radioGroup = '';
    let previousKind = '';
    for (const control of description.controls) {
      const element = this.elements.get(control.index) ?? this.make(control, serial);
      this.elements.set(control.index, element);
      if (control.kind === 'radio') {
        if (previousKind !== 'radio') radioGroup = `form-${serial}-radio-${control.index}`;
        (this.inputs.get(control.id) as HTMLInputElement).name = radioGroup;
      }
      previousKind = control.kind;
      this.place(element, control);
      element.hidden = !control.shown;
      attach(control);
    }
    // Labels name the box, list or number edit beside them; a label may come later in the layout than its control.
    for (const control of description.controls) {
      if (control.label === undefined || control.label < 0) continue;
      const label = this.elements.get(control.label);
      const input = this.inputs.get(control.id);
      if (label instanceof HTMLLabelElement && input) label.htmlFor = input.id;
    }

    this.dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      this.push({ event: 'cancel', values: {} });
    });
    // A dialog the browser closes on its own (an Escape it does not report as a cancel) ends as Cancel does: the
    // module must not go on waiting for it.
    this.dialog.addEventListener('close', () => {
      if (!this.closing) this.push({ event: 'cancel', values: {} });
    });
    this.dialog.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.target instanceof HTMLButtonElement) return;
      event.preventDefault();
      this.push({ event: 'ok', values: this.values(), focus: this.idOf(event.target) });
    });
    this.dialog.addEventListener('focusin', (event) => {
      if (event.target instanceof HTMLElement) this.lastFocused = event.target;
    });
    document.body.append(this.dialog);
  }

  show(): void {
    this.dialog.showModal();
    // As on the desktop, the dialog opens with its default button focused; Tab goes on from there.
    const preferred = this.description.controls.find((c) => c.kind === 'default' && c.shown && c.enabled);
    if (preferred) {
      this.elements.get(preferred.index)?.focus();
      return;
    }
    const first = this.description.controls.find((c) => c.shown && c.enabled && this.focusable(c.kind));
    (first ? this.inputs.get(first.id) ?? this.elements.get(first.index) : undefined)?.focus();
  }

  next(): Promise<FormEvent> {
    // Back from a message box: the focus is where the user had moved it.
    if (this.lastFocused && !this.dialog.contains(document.activeElement)) this.lastFocused.focus();
    const queued = this.events.shift();
    if (queued) return Promise.resolve(queued);
    return new Promise((resolve) => {
      this.waiting = resolve;
    });
  }

  apply(show: FormShow['show']): void {
    for (const [id, value] of Object.entries(show)) {
      const input = this.inputs.get(Number(id));
      if (input instanceof HTMLInputElement && (input.type === 'checkbox' || input.type === 'radio')) {
        input.checked = value === true;
      } else if (input instanceof HTMLSelectElement) {
        input.selectedIndex = Number(value);
      } else if (input) {
        input.value = String(value);
        input.dataset['last'] = input.value;
        if (input.getAttribute('role') === 'spinbutton') input.setAttribute('aria-valuenow', input.value);
      }
    }
  }

  close(): void {
    this.closing = true;
    this.dialog.close();
    this.dialog.remove();
  }

  private push(event: FormEvent): void {
    const waiting = this.waiting;
    if (waiting) {
      this.waiting = null;
      waiting(event);
    } else {
      this.events.push(event);
    }
  }

  private focusable(kind: FormControlKind): boolean {
    return kind !== 'label' && kind !== 'group';
  }

  private idOf(target: EventTarget | null): number {
    for (const [id, input] of this.inputs) if (input === target) return id;
    return 0;
  }

  private values(): Record<string, boolean | number | string> {
    const values: Record<string, boolean | number | string> = {};
    for (const [id, input] of this.inputs) {
      if (input instanceof HTMLSelectElement) values[id] = input.selectedIndex;
      else if (input.type === 'checkbox' || input.type === 'radio') values[id] = input.checked;
      else values[id] = input.value;
    }
    return values;
  }

  private place(element: HTMLElement, control: FormControl): void {
    let { x, y, width, height } = control.pixels ? control : {
      x: ux(control.x), y: uy(control.y), width: ux(control.width),
      height: uy(control.kind === 'list' ? this.description.closedListHeight : control.height),
    };
    const container = this.description.controls[control.container];
    if (container) {
      x -= ux(container.x);
      y -= uy(container.y);
    }
    element.style.left = `${x}px`;
    element.style.top = `${y}px`;
    element.style.width = `${width}px`;
    element.style.height = `${height}px`;
  }

  private make(control: FormControl, serial: number): HTMLElement {
    const id = `form-${serial}-control-${control.index}`;
    switch (control.kind) {
      case 'button':
      case 'default': {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'form-control';
        button.textContent = control.text;
        if (control.kind === 'default') button.classList.add('default');
        button.disabled = !control.enabled;
        button.addEventListener('click', () => {
          if (control.kind === 'default') this.push({ event: 'ok', values: this.values(), focus: 0 });
          else if (control.id === this.description.cancelId) this.push({ event: 'cancel', values: {} });
        });
        return button;
      }
      case 'check':
      case 'radio': {
        const label = document.createElement('label');
        label.className = 'form-control form-check';
        const input = document.createElement('input');
        input.type = control.kind === 'check' ? 'checkbox' : 'radio';
        input.id = id;
        input.checked = control.value === true;
        input.disabled = !control.enabled;
        const text = document.createElement('span');
        text.textContent = control.text;
        label.append(input, text);
        this.inputs.set(control.id, input);
        return label;
      }
      case 'label': {
        const label = document.createElement('label');
        label.className = 'form-control form-label';
        label.textContent = control.text;
        return label;
      }
      case 'group': {
        const group = document.createElement('div');
        group.className = 'form-control form-group';
        group.setAttribute('role', 'group');
        if (control.text) {
          const legend = document.createElement('span');
          legend.className = 'legend';
          legend.id = `${id}-title`;
          legend.textContent = control.text;
          group.append(legend);
          group.setAttribute('aria-labelledby', legend.id);
        }
        return group;
      }
      case 'list': {
        const select = document.createElement('select');
        select.className = 'form-control';
        select.id = id;
        for (const item of control.items ?? []) {
          const option = document.createElement('option');
          option.textContent = item;
          select.append(option);
        }
        select.selectedIndex = Number(control.value);
        select.disabled = !control.enabled;
        this.inputs.set(control.id, select);
        return select;
      }
      case 'spin':
        return this.makeSpin(control, id);
      case 'edit':
      default: {
        const edit = document.createElement('input');
        edit.type = 'text';
        edit.className = 'form-control';
        edit.id = id;
        edit.value = String(control.value ?? '');
        edit.disabled = !control.enabled;
        edit.spellcheck = false;
        edit.autocomplete = 'off';
        if (control.limit !== undefined) this.limit(edit, control.limit);
        if (control.checkOnLeave) {
          edit.addEventListener('focusout', (event) => {
            // Leaving for another control of the dialog, not for a message box or another window; and Cancel
            // discards the text unchecked.
            const to = event.relatedTarget;
            if (!(to instanceof Node) || !this.dialog.contains(to) || to === edit) return;
            if (to === this.elements.get(this.indexOf(this.description.cancelId))) return;
            // Once the focus has moved on: a message box shown inside the focus change would take it back.
            const values = this.values();
            setTimeout(() => this.push({ event: 'leave', values, id: control.id }), 0);
          });
        }
        this.inputs.set(control.id, edit);
        return edit;
      }
    }
  }

  private indexOf(id: number): number {
    return this.description.controls.find((c) => c.id === id)?.index ?? -1;
  }

  // The edit box's text limit: typing or pasting beyond it is refused, while a longer text the dialog put there
  // may be shortened, never lengthened. Each character stands for one byte, so only Latin-1 characters are taken.
  private limit(edit: HTMLInputElement, limit: number): void {
    edit.dataset['last'] = edit.value;
    let selection: [number, number] = [0, 0];
    edit.addEventListener('beforeinput', () => {
      selection = [edit.selectionStart ?? 0, edit.selectionEnd ?? 0];
    });
    edit.addEventListener('input', () => {
      const last = edit.dataset['last'] ?? '';
      const text = edit.value;
      const latin1 = Array.from(text).every((c) => c.charCodeAt(0) > 0 && c.charCodeAt(0) <= 0xff);
      if (latin1 && (text.length <= limit || text.length < last.length || text === last)) {
        edit.dataset['last'] = text;
        return;
      }
      edit.value = last;
      edit.setSelectionRange(selection[0], selection[1]);
    });
  }

  // The number edit with its up/down arrows attached to its right edge: the arrows and the Up and Down keys step
  // it; the module keeps the position and tells the number to show.
  private makeSpin(control: FormControl, id: string): HTMLElement {
    const holder = document.createElement('span');
    holder.className = 'form-control form-spin';
    const edit = document.createElement('input');
    edit.type = 'text';
    edit.id = id;
    edit.inputMode = 'numeric';
    edit.autocomplete = 'off';
    edit.value = String(control.value ?? '');
    edit.setAttribute('role', 'spinbutton');
    edit.setAttribute('aria-valuemin', String(control.minimum ?? ''));
    edit.setAttribute('aria-valuemax', String(control.maximum ?? ''));
    edit.setAttribute('aria-valuenow', edit.value);
    edit.style.width = `${control.width - kSpinArrowsWidth}px`;
    const step = (steps: number): void => this.push({ event: 'step', values: this.values(), id: control.id, steps });
    edit.addEventListener('keydown', (event) => {
      if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
      event.preventDefault();
      step(event.key === 'ArrowUp' ? 1 : -1);
    });
    edit.addEventListener('change', () => this.push({ event: 'commit', values: this.values(), id: control.id }));
    const arrows = document.createElement('span');
    arrows.className = 'arrows';
    for (const [text, steps] of [['\u25B4', 1], ['\u25BE', -1]] as const) {
      const arrow = document.createElement('button');
      arrow.type = 'button';
      arrow.tabIndex = -1;
      arrow.textContent = text;
      arrow.setAttribute('aria-hidden', 'true');
      // The edit keeps the focus, as with the desktop's arrows.
      arrow.addEventListener('mousedown', (event) => {
        event.preventDefault();
        step(steps);
      });
      arrows.append(arrow);
    }
    holder.append(edit, arrows);
    this.inputs.set(control.id, edit);
    return holder;
  }
}

let current: OpenForm | null = null;

export function openForm(description: FormDescription): Promise<FormEvent> {
  current?.close();
  current = new OpenForm(description);
  current.show();
  return current.next();
}

export function nextFormEvent(show: FormShow['show']): Promise<FormEvent | null> {
  if (!current) return Promise.resolve(null);
  current.apply(show);
  return current.next();
}

export function closeForm(): null {
  current?.close();
  current = null;
  return null;
}
