// What the page tells a visitor whose browser has no WebHID (Firefox, Safari): the template work is all here, the
// keyboard link is not.
export const kNoKeyboardLinkNotice =
  'This browser edits templates and their files but cannot read or write keyboards: use Chrome or Edge 89+.';

// A line above the keyboard view, in browsers without navigator.hid.
export function showBrowserSupport(client: HTMLElement): void {
  if ('hid' in navigator) return;
  const note = document.createElement('div');
  note.id = 'browser-support';
  note.setAttribute('role', 'note');
  note.textContent = kNoKeyboardLinkNotice;
  client.before(note);
}
