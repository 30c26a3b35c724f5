// The page beside the desktop editor: what a user does with the keyboard, the pickers and the dialogs gives what
// the desktop gives. Files come from a stand-in for the File System Access pickers whose open picker waits until
// the test hands it a file, so the test can act while a picker is open.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { menuCommand, openEditor, root } from './browser.mjs';
import { cli, pageSuite } from './suite.mjs';

const templates = path.join(root, 'data/templates');
const suite = pageSuite('parity');

// window.pickers.calls: each picker call ({picker, options}); .give(name, bytes) ends the waiting open picker with
// that file, .give() closes it; .save: names the save picker gives, in turn; .written: {name, text} per file
// written (Latin-1 text).
async function withWaitingPickers(page) {
  await page.evaluateOnNewDocument(() => {
    const pickers = { calls: [], save: [], written: [], waiting: null };
    window.pickers = pickers;
    const handle = (name, bytes) => ({
      kind: 'file',
      name,
      getFile: async () => new File([new Uint8Array(bytes)], name),
      requestPermission: async () => 'granted',
      createWritable: async () => {
        const parts = [];
        return {
          write: async (data) => { parts.push(...new Uint8Array(data)); },
          close: async () => { pickers.written.push({ name, text: String.fromCharCode(...parts) }); },
        };
      },
    });
    const closed = () => new DOMException('The user aborted a request.', 'AbortError');
    pickers.give = (name, bytes) => {
      const waiting = pickers.waiting;
      pickers.waiting = null;
      waiting?.(name ? [handle(name, bytes)] : null);
    };
    window.showOpenFilePicker = (options) => {
      pickers.calls.push({ picker: 'open', options });
      return new Promise((resolve, reject) => {
        pickers.waiting = (files) => (files ? resolve(files) : reject(closed()));
      });
    };
    window.showSaveFilePicker = async (options) => {
      pickers.calls.push({ picker: 'save', options });
      const name = pickers.save.shift();
      if (!name) throw closed();
      return handle(name, []);
    };
  });
}

async function editor() {
  return openEditor(suite.browser, suite.url, { beforeLoad: withWaitingPickers });
}

const caption = (page) => page.$eval('#caption', (e) => e.textContent);
const idle = (page) => page.waitForFunction(() => !window.zarvoReady.busy());
const pickerCalls = (page, count) => page.waitForFunction((n) => window.pickers.calls.length >= n, {}, count);

async function chord(page, keys) {
  const parts = keys.split('+');
  const key = parts.pop();
  for (const modifier of parts) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
}

function cliImport(textFile, name) {
  const out = path.join(suite.work, name);
  execFileSync(cli, ['import', textFile, '--model', 'TQ480', '-o', out, '--force']);
  return [...readFileSync(out)];
}

// The template's keys as Export Text Data writes them: key name -> content.
let exportCount = 0;
async function exportedKeys(page) {
  await idle(page);
  const name = `exported-${exportCount += 1}.txt`;
  await page.evaluate((n) => window.pickers.save.push(n), name);
  await menuCommand(page, 'Template', 'Export Text Data');
  await page.waitForFunction((n) => window.pickers.written.some((w) => w.name === n), { timeout: 10000 }, name);
  const text = await page.evaluate((n) => window.pickers.written.find((w) => w.name === n).text, name);
  return Object.fromEntries(text.split(/\r?\n/).filter((l) => l.includes(','))
    .map((l) => [l.slice(0, l.indexOf(',')), l.slice(l.indexOf(',') + 1)]));
}

// Points inside the TQ480's keys on the view.
const kKeys = { Q: [117, 179], W: [145, 179], E: [173, 179], R: [201, 179] };
async function clickKey(page, key) {
  const box = await (await page.$('#view')).boundingBox();
  const [x, y] = kKeys[key];
  await page.mouse.click(box.x + x, box.y + y);
  await idle(page);
}

const kPickerWaits = [
  { name: 'Load from the menu', open: (p) => menuCommand(p, 'Template', 'Load...'), file: 'store.tpl' },
  { name: 'Load by Ctrl+O', open: (p) => chord(p, 'Control+KeyO'), file: 'store.tpl' },
  { name: 'Import Text Data', open: (p) => menuCommand(p, 'Template', 'Import Text Data'), file: 'typed.txt' },
];

for (const c of kPickerWaits) {
  test(`keys pressed while the picker of ${c.name} waits are dropped and the file still loads`, async () => {
    const { page, errors } = await editor();
    const bytes = c.file.endsWith('.tpl') ? cliImport(path.join(templates, 'TQ480.txt'), c.file)
                                           : [...readFileSync(path.join(templates, 'TQ480.txt'))];
    await c.open(page);
    await pickerCalls(page, 1);
    for (const keys of ['Shift', 'KeyA', 'Control+KeyO', 'Control+KeyS', 'Tab', 'Alt']) await chord(page, keys);
    await page.evaluate((name, b) => window.pickers.give(name, b), c.file, bytes);
    // Ctrl pressed on the view counts as an edit there, as on the desktop: the load asks about saving it first.
    await page.waitForFunction((n) => document.querySelector('#caption').textContent.startsWith(n) ||
                               document.querySelector('dialog[open]'), {}, c.file);
    if (await page.$('dialog[open]')) {
      assert.match(await page.$eval('dialog[open]', (d) => d.innerText), /Save changes/);
      await page.keyboard.press('n');
    }
    await page.waitForFunction((n) => document.querySelector('#caption').textContent.startsWith(n), {}, c.file);
    await idle(page);
    // Only the one picker was asked for, and the page goes on: a menu command, then typing into a key.
    assert.equal(await page.evaluate(() => window.pickers.calls.length), 1);
    await menuCommand(page, 'Help', 'About Zarvo...');
    await page.waitForSelector('dialog[open]');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('dialog[open]') === null);
    await clickKey(page, 'Q');
    await menuCommand(page, 'Key Edit', 'Clear Current Key');
    await idle(page);
    await chord(page, 'KeyB');
    assert.equal((await exportedKeys(page)).Q, '[B]');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// Typing into a value dialog replaces the value it suggests, then Enter: as in the desktop's edits.
async function typeIntoDialog(page, text) {
  await page.waitForSelector('dialog[open] input');
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('dialog[open]') === null);
  await idle(page);
}

// A menu item run where the key's state enables it (a mode the key is in already leaves its item disabled).
async function runIfEnabled(page, menu, item) {
  await page.locator(`::-p-aria([name="${menu}"][role="menuitem"])`).click();
  const entry = await page.waitForSelector(`[role="menu"]:not([hidden]) [aria-label="${item}"]`);
  if (await entry.evaluate((e) => e.disabled)) {
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
  } else {
    await entry.click();
  }
  await idle(page);
}

// On the default template, whose keys hold scan codes: the caret is in front of a clicked key's content.
const kValueDialogs = [
  { key: 'Q', prepare: ['Clear Current Key'], command: 'Insert Delay Time', typed: '5', content: '[Delay5]' },
  { key: 'W', prepare: [], command: 'Select Scan Code', typed: '[A]', content: '[A][W]' },
  { key: 'E', prepare: ['Clear Current Key', 'Set ASCII Mode'], command: 'Enter Shift Level code', typed: '4',
    content: '[ShiftLevel4]' },
  { key: 'R', prepare: ['Clear Current Key', 'Set ASCII Mode'], command: 'Enter ASCII Code', typed: '200',
    content: '\xC8' },
];

test('what is typed into each value dialog replaces its suggestion', async () => {
  const { page, errors } = await editor();
  await menuCommand(page, 'Template', 'Load Default');
  await idle(page);
  for (const c of kValueDialogs) {
    await clickKey(page, c.key);
    for (const item of c.prepare) await runIfEnabled(page, 'Key Edit', item);
    await menuCommand(page, 'Key Edit', c.command);
    // The suggestion is there, and selected whole.
    await page.waitForSelector('dialog[open] input');
    const edit = await page.$eval('dialog[open] input', (e) => ({
      value: e.value, from: e.selectionStart, to: e.selectionEnd, focused: e === document.activeElement }));
    assert.ok(edit.value.length > 0, `${c.command} suggests nothing`);
    assert.ok(edit.focused, `${c.command}: the edit has no focus`);
    if (edit.from !== null) assert.deepEqual([edit.from, edit.to], [0, edit.value.length], c.command);
    await typeIntoDialog(page, c.typed);
    assert.equal((await exportedKeys(page))[c.key], c.content, c.command);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the file name dialog proposes an untitled template as Template.tpl, selected whole', async () => {
  const { page, errors } = await editor();
  await page.evaluate(() => { delete window.showSaveFilePicker; });
  await menuCommand(page, 'Template', 'Save As...');
  await page.waitForSelector('dialog[open] input');
  const edit = await page.$eval('dialog[open] input', (e) => ({
    value: e.value, from: e.selectionStart, to: e.selectionEnd, focused: e === document.activeElement }));
  assert.deepEqual(edit, { value: 'Template.tpl', from: 0, to: 12, focused: true });
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.querySelector('dialog[open]') === null);
  assert.deepEqual(errors, []);
  await page.close();
});

const visible = (page, selector) => page.$eval(selector, (e) => e.getBoundingClientRect().height > 0);
const checked = (page, item) => page.$eval(`[role="menu"] [aria-label="${item}"]`,
                                           (e) => e.getAttribute('aria-checked') === 'true');

test('View > Toolbar and View > Status Bar hide and show their bars', async () => {
  const { page, errors } = await editor();
  for (const [item, selector] of [['Toolbar', '#toolbar'], ['Status Bar', '#statusbar']]) {
    assert.ok(await visible(page, selector), `${selector} hidden at the start`);
    await menuCommand(page, 'View', item);
    await idle(page);
    assert.equal(await visible(page, selector), false, `${item} unchecked leaves its bar`);
    await page.locator('::-p-aria([name="View"][role="menuitem"])').click();
    assert.equal(await checked(page, item), false);
    await page.keyboard.press('Escape');
    await menuCommand(page, 'View', item);
    await idle(page);
    assert.ok(await visible(page, selector), `${item} checked again shows no bar`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// The focused element: its text (a button's) or its id.
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e?.id || e?.textContent?.trim() || e?.tagName;
});
const dialogClosed = (page) => page.waitForFunction(() => document.querySelector('dialog[open]') === null);

async function importText(page, name, text) {
  await menuCommand(page, 'Template', 'Import Text Data');
  await pickerCalls(page, 1);
  await page.evaluate((n, b) => window.pickers.give(n, b), name, [...Buffer.from(text, 'latin1')]);
  await page.waitForFunction((n) => document.querySelector('#caption').textContent.startsWith(n), {}, name);
  await idle(page);
}

test('a message box raised by a click on the view has the focus on OK, and Enter closes it', async () => {
  const { page, errors } = await editor();
  const text = readFileSync(path.join(templates, 'TQ480.txt'), 'latin1').replace('\nQ,[Q]', '\nQ,[NoSuchWord]');
  await importText(page, 'wrong.txt', text);
  await clickKey(page, 'Q').catch(() => undefined);
  const box = await (await page.$('#view')).boundingBox();
  await page.mouse.click(box.x + kKeys.W[0], box.y + kKeys.W[1]);
  await page.waitForSelector('dialog[open]');
  assert.match(await page.$eval('dialog[open]', (d) => d.innerText), /Wrong function word/);
  assert.equal(await focused(page), 'OK');
  await page.keyboard.press('Enter');
  await dialogClosed(page);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the settings dialogs open with the focus on OK', async () => {
  const { page, errors } = await editor();
  for (const item of ['Config KB Properties', 'Config MR properties']) {
    await menuCommand(page, 'Configuration', item);
    await page.waitForSelector('dialog[open]');
    assert.equal(await focused(page), 'OK', item);
    await page.keyboard.press('Escape');
    await dialogClosed(page);
    await idle(page);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('Enter on the port question\'s list answers it', async () => {
  const { page, errors } = await editor();
  await menuCommand(page, 'Configuration', 'Read From KB');
  await page.waitForSelector('#port-list');
  assert.equal(await focused(page), 'port-list');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('#port-list') === null);
  assert.deepEqual(errors, []);
  await page.close();
});

// C keeps the typed key, N drops it with the template (a new template's keys take typed letters).
const kQuestionLetters = [{ letter: 'c', modified: true }, { letter: 'n', modified: false }];

test('Y, N and C answer the save question as its buttons\' mnemonics', async () => {
  const { page, errors } = await editor();
  for (const c of kQuestionLetters) {
    await clickKey(page, 'Q');
    await chord(page, 'KeyB');
    await idle(page);
    await menuCommand(page, 'Template', 'New');
    await page.waitForSelector('dialog[open] button');
    const underlined = await page.$$eval('dialog[open] .buttons button u', (u) => u.map((e) => e.textContent));
    assert.deepEqual(underlined, ['Y', 'N', 'C']);
    assert.equal(await focused(page), 'Yes');
    await page.keyboard.press(c.letter);
    await dialogClosed(page);
    await idle(page);
    const q = (await exportedKeys(page)).Q ?? '';
    assert.equal(q.includes('b'), c.modified, `after ${c.letter}: Q is ${q}`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the key word table has the desktop\'s caption, column titles and note', async () => {
  const { page, errors } = await editor();
  await menuCommand(page, 'Help', 'Key Word List');
  await page.waitForSelector('dialog[open] table.keywords');
  assert.equal(await page.$eval('dialog[open] .caption', (e) => e.textContent), 'Special Function Key Word Table');
  assert.deepEqual(await page.$$eval('dialog[open] thead th', (t) => t.map((e) => e.textContent)),
                   ['Symbol:', 'Function Key\'s Name']);
  assert.match(await page.$eval('dialog[open]', (d) => d.innerText), /Note:\s+Normal alpha-numeric characters/);
  assert.equal(await focused(page), 'OK');
  await page.keyboard.press('Enter');
  await dialogClosed(page);
  assert.deepEqual(errors, []);
  await page.close();
});

// This one prompt is the menu item's whole text, its mnemonic mark included, in both editors.
test('the status bar shows Config KB Properties\' prompt as the desktop does', async () => {
  const { page, errors } = await editor();
  await page.locator('::-p-aria([name="Configuration"][role="menuitem"])').click();
  await page.hover('[role="menu"] [aria-label="Config KB Properties"]');
  assert.equal(await page.$eval('#status-message', (e) => e.textContent), 'Config &KB Properties');
  assert.deepEqual(errors, []);
  await page.close();
});

test('Save As and Export Text Data propose the template\'s name with their extensions', async () => {
  const { page, errors } = await editor();
  await menuCommand(page, 'Template', 'Save As...');
  await pickerCalls(page, 1);
  await idle(page);
  await menuCommand(page, 'Template', 'Export Text Data');
  await pickerCalls(page, 2);
  await idle(page);
  const names = await page.evaluate(() => window.pickers.calls.map((c) => c.options.suggestedName));
  assert.deepEqual(names, ['Template.tpl', 'Template.txt']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Ctrl+L, Ctrl+D, Ctrl+I and Ctrl+E, shown in the menus as hints only, do nothing', async () => {
  const { page, errors } = await editor();
  // A new template's keys are in ASCII mode.
  await clickKey(page, 'Q');
  for (const key of ['KeyL', 'KeyD', 'KeyI', 'KeyE']) await chord(page, `Control+${key}`);
  await chord(page, 'KeyA');
  await idle(page);
  assert.equal(await page.$('dialog[open]'), null);
  assert.equal((await exportedKeys(page)).Q, 'a');
  assert.deepEqual(errors, []);
  await page.close();
});

// ---- the menus and toolbar by keyboard alone

const kMenuKeys = [
  { name: 'F10 then the arrows and Enter', keys: ['F10', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight',
    'ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown', 'Enter'], runs: 'Key Word List' },
  { name: 'Alt+H and the item\'s letter', keys: ['Alt+KeyH', 'KeyL'], runs: 'Key Word List' },
  { name: 'Alt+H, Escape back to the bar, Left and Down', keys: ['Alt+KeyH', 'Escape', 'ArrowLeft', 'ArrowDown',
    'Enter'], runs: 'Toolbar' },
  { name: 'Alt+V and T', keys: ['Alt+KeyV', 'KeyT'], runs: 'Toolbar' },
];

for (const c of kMenuKeys) {
  test(`the keyboard reaches the menus: ${c.name}`, async () => {
    const { page, errors } = await editor();
    for (const keys of c.keys) await chord(page, keys);
    if (c.runs === 'Key Word List') {
      await page.waitForSelector('dialog[open] table.keywords');
      await page.keyboard.press('Escape');
      await dialogClosed(page);
    } else {
      await idle(page);
      assert.equal(await visible(page, '#toolbar'), false);
    }
    // The view has the keys again.
    assert.equal(await focused(page), 'view');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('Escape closes a menu to its title and then to the view; letters shared in a menu move between items',
     async () => {
  const { page, errors } = await editor();
  // A key with content in ASCII mode: Clear Current Key and Insert Caps Code, which share C, both run.
  await clickKey(page, 'Q');
  await chord(page, 'KeyB');
  await idle(page);
  await chord(page, 'Alt+KeyK');
  assert.equal(await page.$eval('[aria-expanded="true"]', (e) => e.textContent), 'Key Edit');
  const items = [];
  for (let i = 0; i < 3; i += 1) {
    await chord(page, 'KeyC');
    items.push(await page.evaluate(() => document.activeElement.getAttribute('aria-label')));
  }
  assert.deepEqual(items, ['Clear Current Key', 'Insert Caps Code', 'Clear Current Key']);
  await chord(page, 'Escape');
  assert.equal(await focused(page), 'Key Edit');
  assert.equal(await page.$('[aria-expanded="true"]'), null);
  await chord(page, 'Escape');
  assert.equal(await focused(page), 'view');
  assert.deepEqual(errors, []);
  await page.close();
});

test('Tab leaves the bars to the browser: from the menu bar to the toolbar\'s buttons, which Enter presses',
     async () => {
  const { page, errors } = await editor();
  await chord(page, 'F10');
  await chord(page, 'Tab');
  const first = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  assert.equal(first, 'New Template');
  await chord(page, 'Tab');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Load Template');
  await chord(page, 'Shift+Tab');
  await chord(page, 'Enter');
  // New on an unchanged template asks nothing; the command ran and the page is idle again.
  await idle(page);
  assert.equal(await page.$('dialog[open]'), null);
  assert.deepEqual(errors, []);
  await page.close();
});

// ---- size and sharpness

const kScales = [1, 1.5, 2];
for (const scale of kScales) {
  test(`at a device scale factor of ${scale} the view is drawn at the screen's pixels`, async () => {
    const { page, errors } = await editor();
    await page.setViewport({ width: 1024, height: 700, deviceScaleFactor: scale });
    await page.waitForFunction((s) => document.querySelector('#view').width === Math.round(760 * s), {}, scale);
    await idle(page);
    const view = await page.$eval('#view', (e) => ({
      width: e.width, height: e.height, cssWidth: e.getBoundingClientRect().width,
      cssHeight: e.getBoundingClientRect().height, rendering: getComputedStyle(e).imageRendering }));
    assert.equal(view.width, Math.round(view.cssWidth * scale));
    assert.equal(view.height, Math.round(view.cssHeight * scale));
    assert.notEqual(view.rendering, 'pixelated');
    if (process.env.ZARVO_SCREENSHOTS) {
      await page.screenshot({ path: path.join(process.env.ZARVO_SCREENSHOTS, `view-${scale}x.png`) });
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

const kWindows = [
  { width: 1024, height: 600, scale: 1 }, { width: 1920, height: 1080, scale: 1 }, { width: 512, height: 300, scale: 2 },
];
for (const w of kWindows) {
  test(`a ${w.width}x${w.height} window at ${w.scale * 100}% is filled, with the bars in view`, async () => {
    const { page, errors } = await editor();
    await page.setViewport({ width: w.width, height: w.height, deviceScaleFactor: w.scale });
    await idle(page);
    const layout = await page.evaluate(() => {
      const client = document.querySelector('#client');
      client.scrollTop = 10000;
      client.scrollLeft = 10000;
      const frame = document.querySelector('#frame').getBoundingClientRect();
      return {
        frameHeight: frame.height, windowHeight: innerHeight,
        pageScrollsAcross: document.documentElement.scrollWidth > innerWidth,
        pageScrollsDown: document.documentElement.scrollHeight > innerHeight,
        menuTop: document.querySelector('#menubar').getBoundingClientRect().top,
        toolbarBottom: document.querySelector('#toolbar').getBoundingClientRect().bottom,
        background: getComputedStyle(client).backgroundColor,
      };
    });
    assert.equal(layout.frameHeight, layout.windowHeight);
    assert.equal(layout.pageScrollsAcross, false);
    assert.equal(layout.pageScrollsDown, false);
    assert.ok(layout.menuTop >= 0 && layout.toolbarBottom <= layout.windowHeight, JSON.stringify(layout));
    assert.equal(layout.background, 'rgb(220, 220, 220)');
    if (process.env.ZARVO_SCREENSHOTS) {
      await page.screenshot({ path: path.join(process.env.ZARVO_SCREENSHOTS, `window-${w.width}x${w.height}.png`) });
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('the view tells its selected key\'s name and content as text', async () => {
  const { page, errors } = await editor();
  await clickKey(page, 'Q');
  await chord(page, 'KeyB');
  await idle(page);
  const described = await page.$eval('#view', (v) => document.getElementById(v.getAttribute('aria-describedby')).textContent);
  assert.equal(described, 'Key Name: Q, Key content: b');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the first click in a fresh session selects its key', async () => {
  const { page, errors } = await editor();
  const box = await (await page.$('#view')).boundingBox();
  await page.mouse.click(box.x + kKeys.W[0], box.y + kKeys.W[1]);
  await idle(page);
  assert.match(await page.$eval('#view-key', (e) => e.textContent), /^Key Name: W,/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the chosen port is painted on the view before the waits that follow its choice', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url, { beforeLoad: async (p) => {
    await withWaitingPickers(p);
    await p.evaluateOnNewDocument(() => {
      // No keyboard offered: the page says so in a message box, over the view.
      if (navigator.hid) navigator.hid.requestDevice = async () => [];
      window.painted = [];
      const fillText = CanvasRenderingContext2D.prototype.fillText;
      CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
        if (String(text).startsWith('Port Name')) window.painted.push(String(text));
        return fillText.call(this, text, ...rest);
      };
    });
  } });
  await menuCommand(page, 'Configuration', 'Read From KB');
  await page.waitForSelector('#port-list');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('dialog[open]') && !document.querySelector('#port-list'));
  assert.equal(await page.evaluate(() => window.painted.at(-1)), 'Port Name: USB');
  await page.keyboard.press('Enter');
  await dialogClosed(page);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Y and N answer Select Keyboard\'s question', async () => {
  const { page, errors } = await editor();
  for (const [letter, model] of [['n', 'TQ480'], ['y', 'TQ210']]) {
    await menuCommand(page, 'Keyboard', 'TQ210');
    await page.waitForSelector('dialog[open] button u');
    assert.equal(await focused(page), 'Yes');
    await page.keyboard.press(letter);
    await dialogClosed(page);
    await idle(page);
    assert.match(await caption(page), new RegExp(`^Template : ${model} `), `after ${letter}`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});
