// Editing on the page as a person does it with the keyboard and the menus: typing in both key modes, ESC words from
// the keys' physical positions, Key Edit inserts through their dialogs, Shift+arrows, undo and redo, the clipboard,
// the Help dialogs, the leave-page warning, Import and Export of text data and the note for browsers without WebHID.
// Saved templates are compared byte for byte with what zarvo-cli import makes of the expected texts.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { dialogText, menuCommand, openEditorWithDownloads, root, saveAs, waitForFile } from './browser.mjs';
import { cli, pageSuite } from './suite.mjs';

const defaultText = readFileSync(path.join(root, 'data/templates/TQ480.txt'), 'latin1');
const suite = pageSuite('editing');

// The TQ480 default text template with some keys' contents replaced ({ Q: 'Hi' } gives the line "Q,Hi").
function textWith(contents) {
  let text = defaultText;
  for (const [name, content] of Object.entries(contents)) {
    const line = new RegExp(`^${name.replace(/[[\]\\]/g, '\\$&')},.*$`, 'm');
    assert.match(text, line, `no key ${name} in the default text`);
    text = text.replace(line, () => `${name},${content}`);
  }
  return text;
}

let fileCount = 0;
function writeText(text) {
  fileCount += 1;
  const file = path.join(suite.work, `text-${fileCount}.txt`);
  writeFileSync(file, text, 'latin1');
  return file;
}

// A saved template against the expected one; a difference is reported as zarvo-cli diff shows it (which keys).
function assertSameTemplate(saved, expected, what) {
  if (saved.equals(expected)) return;
  const savedFile = path.join(suite.work, `differs-${fileCount += 1}.tpl`);
  const expectedFile = path.join(suite.work, `expected-${fileCount += 1}.tpl`);
  writeFileSync(savedFile, saved);
  writeFileSync(expectedFile, expected);
  let shown;
  try {
    shown = execFileSync(cli, ['diff', expectedFile, savedFile], { encoding: 'latin1' });
  } catch (error) {
    shown = String(error.stdout ?? error);
  }
  assert.fail(`${what}; expected (left) against saved (right):\n${shown}`);
}

function imported(text) {
  const out = path.join(suite.work, `expected-${fileCount += 1}.tpl`);
  execFileSync(cli, ['import', writeText(text), '--model', 'TQ480', '-o', out, '--force']);
  return readFileSync(out);
}

function editor({ permissions = [], beforeLoad } = {}) {
  return openEditorWithDownloads(suite.browser, suite.url, suite.work, {
    beforeLoad: async (p) => {
      if (permissions.length > 0) {
        await p.browserContext().overridePermissions(suite.url.replace(/\/$/, ''), permissions);
      }
      if (beforeLoad) await beforeLoad(p);
    },
  });
}

// Saved from the keyboard: the name typed and Enter pressed, once the page is idle.
async function saved(page, downloads) {
  await idle(page);
  return saveAs(page, downloads, undefined, { key: 'Enter' });
}

// Points inside the TQ480's keys on the view.
const kKeys = { Q: [117, 179], W: [145, 179], F1: [95, 104] };

// Until the page has handled what it was given: a click or a menu opens nothing while a command still runs.
const idle = (page) => page.waitForFunction(() => !window.zarvoReady.busy());

async function clickKey(page, key) {
  const box = await (await page.$('#view')).boundingBox();
  const [x, y] = kKeys[key];
  await page.mouse.click(box.x + x, box.y + y);
  await idle(page);
}

// A menu command that opens no dialog, and its end.
async function run(page, menu, item) {
  await menuCommand(page, menu, item);
  await idle(page);
}

// Key presses by KeyboardEvent.code, 'Shift+KeyA' holding modifiers while the last key is pressed; returns once
// the page has handled them (a menu does not open while a key's command still runs).
async function press(page, ...chords) {
  for (const chord of chords) {
    const keys = chord.split('+');
    const key = keys.pop();
    for (const modifier of keys) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of keys.reverse()) await page.keyboard.up(modifier);
  }
  await idle(page);
}

// A value dialog's edit filled and its default button pressed with Enter.
async function answer(page, value) {
  await page.waitForSelector('dialog[open] input');
  await page.locator('dialog[open] input').fill(value);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('dialog[open]') === null);
  await idle(page);
}

const clear = (page) => run(page, 'Key Edit', 'Clear Current Key');

const kEditCases = [
  {
    name: 'scan-code typing gives each key\'s word, Shift adding none',
    steps: async (page) => {
      await clickKey(page, 'Q');
      await clear(page);
      await press(page, 'KeyA', 'Shift+KeyB', 'Digit1');
    },
    keys: { Q: '[A][B][1]' },
  },
  {
    name: 'ESC then a key gives that key\'s word, taken from its physical position',
    steps: async (page) => {
      await clickKey(page, 'Q');
      await clear(page);
      await press(page, 'Escape', 'F1', 'Escape', 'Tab', 'Escape', 'ArrowUp', 'Escape', 'Escape');
    },
    keys: { Q: '[F1][Tab][ArrowUp][ESC]' },
  },
  {
    name: 'Key Edit inserts through their value dialogs',
    steps: async (page) => {
      await clickKey(page, 'Q');
      await clear(page);
      await menuCommand(page, 'Key Edit', 'Insert Delay Time');
      await answer(page, '7');
      await clickKey(page, 'W');
      await clear(page);
      await run(page, 'Key Edit', 'Set ASCII Mode');
      await menuCommand(page, 'Key Edit', 'Enter ASCII Code');
      await answer(page, '200');
    },
    keys: { Q: '[Delay7]', W: '\xC8' },
  },
  {
    name: 'Shift+arrows move the selection to the key that is then typed into',
    steps: async (page) => {
      await clickKey(page, 'Q');
      await press(page, 'Shift+ArrowRight', 'Shift+ArrowRight');
      await clear(page);
      await press(page, 'KeyX');
    },
    keys: { E: '[X]' },
  },
  {
    name: 'undo takes back a run of typing, then a Clear Key; redo puts them back in order',
    steps: async (page) => {
      await clickKey(page, 'Q');
      await clear(page);
      await run(page, 'Key Edit', 'Set ASCII Mode');
      await press(page, 'KeyH', 'KeyI');
      await clickKey(page, 'W');
      await clear(page);
      await press(page, 'KeyX', 'KeyY');
      // The typing into W, W's Clear Key, then the typing into Q.
      await press(page, 'Control+KeyZ', 'Alt+Backspace', 'Control+KeyZ');
      await press(page, 'Control+KeyY');
    },
    keys: { Q: 'hi', W: '[W]' },
  },
  {
    name: 'undo after Clear Key gives the key its content back, and Redo from the menu clears it again',
    steps: async (page) => {
      await clickKey(page, 'Q');
      await clear(page);
      await clickKey(page, 'W');
      await clear(page);
      await press(page, 'Control+KeyZ', 'Control+KeyZ', 'Control+Shift+KeyZ');
      await run(page, 'Key Edit', 'Undo');
      await run(page, 'Key Edit', 'Redo');
    },
    keys: { Q: '', W: '[W]' },
  },
  {
    name: 'a key copied and cut by its shortcuts is pasted into others (the page\'s own clipboard)',
    steps: async (page) => {
      await clickKey(page, 'F1');
      await press(page, 'Control+KeyC');
      await clickKey(page, 'Q');
      await press(page, 'Control+KeyV');
      await clickKey(page, 'W');
      await press(page, 'Shift+Delete');
      await press(page, 'Shift+ArrowRight', 'Shift+Insert');
    },
    keys: { Q: '[F1]', W: '', E: '[W]' },
  },
];

test('typing, Key Edit inserts, undo, redo and the clipboard save what zarvo-cli import makes of the texts',
     async (t) => {
  for (const edit of kEditCases) {
    await t.test(edit.name, async () => {
      const { page, errors, downloads } = await editor();
      await run(page, 'Template', 'Load Default');
      await edit.steps(page);
      const file = await saved(page, downloads);
      assertSameTemplate(file, imported(textWith(edit.keys)), `the saved template differs (${edit.name})`);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

test('a click on the view while the page is still busy selects the key once the page is done', async () => {
  // The page's clipboard refresh when it gets the focus back keeps the page busy until the permission query
  // answers; here the query is held until the click has been made.
  const { page, errors, downloads } = await editor({
    beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      const query = navigator.permissions.query.bind(navigator.permissions);
      navigator.permissions.query = (descriptor) => (window.holdQueries
        ? new Promise((resolve) => { window.releaseQuery = () => resolve(query(descriptor)); })
        : query(descriptor));
    }),
  });
  await run(page, 'Template', 'Load Default');
  await page.evaluate(() => {
    window.holdQueries = true;
    window.dispatchEvent(new Event('focus'));
  });
  assert.ok(await page.evaluate(() => window.zarvoReady.busy()), 'the page is not busy');
  const box = await (await page.$('#view')).boundingBox();
  await page.mouse.click(box.x + kKeys.Q[0], box.y + kKeys.Q[1]);
  await page.evaluate(() => window.releaseQuery());
  await idle(page);
  await clear(page);
  await press(page, 'KeyA');
  assertSameTemplate(await saved(page, downloads), imported(textWith({ Q: '[A]' })), 'the click went nowhere');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the system clipboard carries key texts both ways where the browser allows it', async () => {
  const { page, errors } = await editor({ permissions: ['clipboard-read', 'clipboard-write',
                                                                   'clipboard-sanitized-write'] });
  // The clipboard API answers a focused page only; a busy machine or another browser must not take that away.
  await page.emulateFocusedPage(true);
  const systemText = () => page.evaluate(() => navigator.clipboard.readText());
  const setSystemText = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await run(page, 'Template', 'Load Default');

  // Copy puts the key text form on the system clipboard, bytes from 0x80 as their Latin-1 characters.
  await clickKey(page, 'W');
  await clear(page);
  await run(page, 'Key Edit', 'Set ASCII Mode');
  await menuCommand(page, 'Key Edit', 'Enter ASCII Code');
  await answer(page, '233');
  await run(page, 'Key Edit', 'Copy');
  await page.waitForFunction(() => navigator.clipboard.readText().then((t) => t === '\u00e9'));

  // Text another program put there is pasted from the menu; the key's mode follows it.
  await setSystemText('[F5][Delay3]');
  await clickKey(page, 'Q');
  await run(page, 'Key Edit', 'Paste');

  // A text with a word the keyboard does not know changes nothing and says so.
  await setSystemText('[NoSuchWord]');
  await clickKey(page, 'F1');
  await menuCommand(page, 'Key Edit', 'Paste');
  assert.match(await dialogText(page), /Wrong function word or scan code word!!/);
  await page.keyboard.press('Enter');
  await idle(page);

  // A text longer than the space left changes nothing either; the status bar says by how much.
  await setSystemText('x'.repeat(1900));
  await press(page, 'Control+KeyV');
  await page.waitForFunction(() => document.querySelector('#status-message').textContent.startsWith('Not pasted'));
  assert.match(await page.$eval('#status-message', (e) => e.textContent),
               /^Not pasted: the text is \d+ bytes too long for the space left in the template$/);
  assert.equal(await systemText(), 'x'.repeat(1900));

  // What each key holds now, read back through the system clipboard.
  for (const [key, content] of [['Q', '[F5][Delay3]'], ['F1', '[F1]'], ['W', '\u00e9']]) {
    await clickKey(page, key);
    await run(page, 'Key Edit', 'Copy');
    await page.waitForFunction((t) => navigator.clipboard.readText().then((s) => s === t), {}, content);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the browser warns before a page with unsaved work is left, and not once undo has gone back to the saved state',
     async () => {
  const { page, errors } = await editor();
  // The test helper's close ends the whole browser context; this is the page's own, which runs beforeunload.
  const closeAsUser = () => Object.getPrototypeOf(page).close.call(page, { runBeforeUnload: true });
  await clickKey(page, 'F1');
  await press(page, 'KeyA');
  const warned = new Promise((resolve) => page.once('dialog', resolve));
  await closeAsUser();
  const dialog = await warned;
  assert.equal(dialog.type(), 'beforeunload');
  await dialog.dismiss();
  assert.equal(page.isClosed(), false);

  await press(page, 'Control+KeyZ');
  let asked = false;
  page.once('dialog', (d) => {
    asked = true;
    void d.accept();
  });
  const closed = new Promise((resolve) => page.once('close', resolve));
  await closeAsUser();
  await closed;
  assert.equal(asked, false, 'the page warned with nothing unsaved');
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('About and Key Word List open from the Help menu and close by the keyboard alone', async () => {
  const { page, errors } = await editor();
  const cases = [
    { item: 'About Zarvo...', caption: 'About Zarvo', text: /Keyboard Editor Version 1\.1\.2\.1/, close: 'Escape' },
    { item: 'Key Word List', caption: 'Special Function Key Word Table', text: /\[F1\]\tFunction key <F1>/,
      close: 'Enter' },
  ];
  for (const { item, caption, text, close } of cases) {
    await page.$eval('::-p-aria([name="Help"][role="menuitem"])', (title) => title.focus());
    await page.keyboard.press('Enter');
    // Tab walks the open menu's items from its title.
    for (let tabs = 0; tabs < 5; tabs += 1) {
      await page.keyboard.press('Tab');
      if (await page.evaluate(() => document.activeElement?.getAttribute('aria-label')) === item) break;
    }
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), item);
    await page.keyboard.press('Enter');
    const shown = await dialogText(page);
    assert.ok(shown.startsWith(caption), `${item} shows "${shown.slice(0, 40)}"`);
    assert.match(shown, text);
    assert.ok(await page.evaluate(() => document.querySelector('dialog[open]').contains(document.activeElement)),
              `${item}: the keyboard is not in the dialog`);
    await page.keyboard.press(close);
    await page.waitForFunction(() => document.querySelector('dialog[open]') === null);
    await idle(page);
  }
  // With the dialogs gone the keys type again.
  await clickKey(page, 'F1');
  await press(page, 'KeyA');
  assert.match(await page.$eval('#caption', (e) => e.textContent), /^Template : TQ480/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Import Text Data reads a text template and Export Text Data writes what zarvo-cli import reads back alike',
     async () => {
  const { page, errors, downloads } = await editor();
  const text = textWith({ Q: 'Hi', W: '[F1][Delay5]', F1: '' });
  const [chooser] = await Promise.all([page.waitForFileChooser(), menuCommand(page, 'Template', 'Import Text Data')]);
  await chooser.accept([writeText(text)]);
  await page.waitForFunction(() => document.querySelector('dialog[open]') === null);
  await idle(page);
  const file = await saved(page, downloads);
  assertSameTemplate(file, imported(text), 'the template saved after the import differs');

  await menuCommand(page, 'Template', 'Export Text Data');
  await page.locator('dialog[open] ::-p-aria([name="File name:"])').fill('exported.txt');
  await page.keyboard.press('Enter');
  const exported = await waitForFile(downloads, 'exported.txt');
  assert.ok(imported(exported.toString('latin1')).equals(file), 'the exported text imports to another template');
  assert.match(exported.toString('latin1'), /^Q,Hi\r?$/m);
  assert.deepEqual(errors, []);
  await page.close();
});

test('without WebHID the page says it edits files but cannot read or write keyboards, and why', async () => {
  const notice = 'This browser edits templates and their files but cannot read or write keyboards. This browser has ' +
    'no WebHID, the interface through which a page reaches a USB keyboard. Use a desktop browser that has WebHID ' +
    '(Chrome, Edge or Opera), or the desktop editor.';
  const withoutHid = await editor({
    beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      delete Navigator.prototype.hid;
    }),
  });
  assert.equal(await withoutHid.page.evaluate(() => 'hid' in navigator), false);
  assert.equal(await withoutHid.page.$eval('[role="note"]', (e) => e.textContent), notice);
  assert.deepEqual(withoutHid.errors, []);
  await withoutHid.page.close();

  const withHid = await editor();
  assert.equal(await withHid.page.evaluate(() => 'hid' in navigator), true);
  assert.equal(await withHid.page.$('[role="note"]'), null);
  await withHid.page.close();
});
