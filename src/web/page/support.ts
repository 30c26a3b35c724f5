// What the page tells a visitor whose page cannot reach keyboards: the template work is all here, the keyboard link
// is not. A page served over plain HTTP has no WebHID in any browser, so it is told that, not to change browsers.
import type { ConnectionNotes } from './module';

export const kNoKeyboardLinkNotice = 'This browser edits templates and their files but cannot read or write keyboards.';

// Taken first thing, before the page does anything that needs either.
export interface PageReach {
  secure: boolean;  // HTTPS, or localhost
  webHid: boolean;  // navigator.hid
}

export function pageReach(): PageReach {
  return { secure: window.isSecureContext, webHid: 'hid' in navigator };
}

// A line above the keyboard view when the page cannot reach keyboards: the cause and its fix from the link's table.
export function showBrowserSupport(client: HTMLElement, reach: PageReach, notes: ConnectionNotes): void {
  if (reach.secure && reach.webHid) return;
  const note = document.createElement('div');
  note.id = 'browser-support';
  note.setAttribute('role', 'note');
  note.textContent = reach.secure ? `${kNoKeyboardLinkNotice} ${notes.noWebHid}` : notes.notSecureContext;
  client.before(note);
}
