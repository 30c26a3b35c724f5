// The browser's files for the document layer, which reads and writes the page's own files in the module
// (src/web/files): a picked file's bytes are put in under /files before the document reads them; a file the
// document saved to is taken out to its destination (a File System Access handle where the browser has the API,
// else a download) once the command that wrote it has ended.
import { askFileName, showMessage } from './dialogs';
import type { PageFileAccess } from './module';

// What zarvo-cli takes at most (a template is 2048 bytes, a text template of a full image far below this). A larger
// file is refused before it is read: its bytes copied into the module's memory could exhaust it, and the module
// holds the unsaved work.
export const kLargestPickedFile = 1024 * 1024;

interface Destination {
  handle?: FileSystemFileHandle;
  name: string;
  written?: number;  // the file's version when it was last handed on
}

interface PickerWindow {
  showOpenFilePicker?: (options?: object) => Promise<FileSystemFileHandle[]>;
  showSaveFilePicker?: (options?: object) => Promise<FileSystemFileHandle>;
}

interface WritableHandle {
  createWritable(): Promise<{ write(data: Uint8Array): Promise<void>; close(): Promise<void> }>;
  requestPermission?(options: { mode: string }): Promise<string>;
}

export class PageFiles {
  private readonly destinations = new Map<string, Destination>();
  // Picked files' bytes until the module takes them (it asks for them once the file question is answered).
  private readonly picked = new Map<string, Uint8Array>();
  private next = 0;

  constructor(private readonly files: PageFileAccess) {}

  private newPath(name: string): string {
    // A folder per file keeps the user's file name, which the title shows, whatever other files are called.
    this.next += 1;
    return `/files/${this.next}/${name.replace(/[/\\]/g, '_')}`;
  }

  takePicked(path: string): Uint8Array | null {
    const bytes = this.picked.get(path) ?? null;
    this.picked.delete(path);
    return bytes;
  }

  stored(path: string, version: number): void {
    const destination = this.destinations.get(path);
    if (destination) destination.written = version;
  }

  async open(accept: string): Promise<{ path: string } | null> {
    const picker = (window as PickerWindow).showOpenFilePicker;
    let handle: FileSystemFileHandle | undefined;
    let file: File | null = null;
    if (picker) {
      try {
        const types = accept ? [{ description: 'Text file template', accept: { 'text/plain': [accept] } }] : [];
        [handle] = await picker.call(window, { types, excludeAcceptAllOption: false });
        file = handle ? await handle.getFile() : null;
      } catch {
        return null;  // the picker closed without a file
      }
    } else {
      file = await this.pickWithInput(accept);
    }
    if (!file) return null;
    if (file.size > kLargestPickedFile) {
      await showMessage(`The file <${file.name}> is larger than 1 MiB: it is no template and no text template !!`,
                        'Zarvo', 'exclamation');
      return null;  // as if no file had been picked: the template in the editor stays as it is
    }
    const path = this.newPath(file.name);
    this.picked.set(path, new Uint8Array(await file.arrayBuffer()));
    const destination: Destination = { name: file.name };
    if (handle) destination.handle = handle;
    this.destinations.set(path, destination);
    return { path };
  }

  async save(title: string, proposedName: string, okText: string, accept: string): Promise<{ path: string } | null> {
    const picker = (window as PickerWindow).showSaveFilePicker;
    if (picker) {
      try {
        const types = accept ? [{ description: 'Text file template', accept: { 'text/plain': [accept] } }] : [];
        const handle = await picker.call(window, { suggestedName: proposedName || undefined, types });
        const path = this.newPath(handle.name);
        this.destinations.set(path, { handle, name: handle.name });
        return { path };
      } catch {
        return null;
      }
    }
    const typed = await askFileName(title, proposedName, okText);
    if (typed === null) return null;
    // A text export named without an extension gets the text one, as the desktop's dialog adds it.
    const name = accept && !typed.includes('.') ? `${typed}${accept}` : typed;
    const path = this.newPath(name);
    this.destinations.set(path, { name });
    return { path };
  }

  // After each command: every file the document wrote since it was last handed on goes to its destination.
  // The files are taken out before the first wait: the next command may have begun by then.
  async flush(): Promise<void> {
    const changed: { destination: Destination; bytes: Uint8Array }[] = [];
    for (const [path, destination] of this.destinations) {
      const version = this.files.fileVersion(path);
      if (version === 0 || destination.written === version) continue;
      destination.written = version;
      const bytes = this.files.takeFile(path);
      if (bytes) changed.push({ destination, bytes });
    }
    for (const { destination, bytes } of changed) {
      if (destination.handle) {
        const writable = destination.handle as unknown as WritableHandle;
        if (writable.requestPermission && (await writable.requestPermission({ mode: 'readwrite' })) !== 'granted') {
          continue;
        }
        const stream = await writable.createWritable();
        await stream.write(bytes);
        await stream.close();
      } else {
        download(destination.name, bytes);
      }
    }
  }

  private pickWithInput(accept: string): Promise<File | null> {
    return new Promise((resolve) => {
      const input = document.createElement('input');
      input.type = 'file';
      if (accept) input.accept = accept;
      input.style.display = 'none';
      document.body.append(input);
      const done = (file: File | null): void => {
        input.remove();
        resolve(file);
      };
      input.addEventListener('change', () => done(input.files?.[0] ?? null));
      input.addEventListener('cancel', () => done(null));
      input.click();
    });
  }
}

function download(name: string, bytes: Uint8Array): void {
  const url = URL.createObjectURL(new Blob([bytes.slice()], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
