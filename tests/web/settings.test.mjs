// The settings dialogs and the keyboard output test of the browser editor, used by keyboard and mouse as a person
// uses them. What OK changes in the template is compared byte for byte with what zarvo-cli settings makes of the
// same change, so the page's dialogs write the settings exactly as the desktop's do.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { menuCommand, openEditor, openEditorWithDownloads, pressDialogButton, root, saveAs } from './browser.mjs';
import { cli, pageSuite } from './suite.mjs';

const templates = path.join(root, 'data/templates');
const suite = pageSuite('settings');

// The TQ480's default template with the settings changed by zarvo-cli settings --set.
function defaultWith(name, sets) {
  const base = path.join(suite.work, `${name}-base.tpl`);
  const out = path.join(suite.work, `${name}-expected.tpl`);
  execFileSync(cli, ['import', path.join(templates, 'TQ480.txt'), '--model', 'TQ480', '-o', base, '--force']);
  if (sets.length === 0) return readFileSync(base);
  execFileSync(cli, ['settings', base, '--model', 'TQ480', ...sets.flatMap((s) => ['--set', s]), '-o', out]);
  return readFileSync(out);
}

async function editorWithDefault() {
  const editor = await openEditorWithDownloads(suite.browser, suite.url, suite.work);
  await menuCommand(editor.page, 'Template', 'Load Default');
  return editor;
}

// The accessible name and role of the focused control, as assistive technology reads it.
async function focused(page) {
  const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
  const find = (node) => (node.focused ? node : (node.children ?? []).map(find).find(Boolean));
  const node = find(snapshot);
  return node ? `${node.role} ${node.name}` : 'nothing';
}

const control = (name, role) => `dialog[open] ::-p-aria([name="${name}"][role="${role}"])`;
const isChecked = (page, name) => page.$eval(control(name, 'checkbox'), (e) => e.checked);
const openDialogs = (page) => page.$$eval('dialog[open] .caption', (c) => c.map((e) => e.textContent));

test('KB properties: the controls show the template, Tab walks them, the arrows step the delay, Enter is OK', async () => {
  const { page, errors, downloads } = await editorWithDefault();
  await menuCommand(page, 'Configuration', 'Config KB Properties');
  assert.deepEqual(await openDialogs(page), ['Config KB properties']);
  // The TQ480's settings as the desktop shows them; it has no RS232 port of its own, so that group is hidden.
  const shown = {
    'OPOS/JPOS': false, 'Send break-code for scan code mode key': true, 'Enable beeping when a key typed': true,
    'No beeping if a key is not defined': true, 'Translate scan code set#2 for PC/AT': true,
    'Use <Alt>+number key to make ASCII code': false, 'Enable typematic for scan code': true,
    'Enable typematic for ASCII code': false,
  };
  for (const [name, checked] of Object.entries(shown)) assert.equal(await isChecked(page, name), checked, name);
  assert.equal(await page.$(control('Use port', 'checkbox')), null, 'the RS232 port shows for a TQ480');
  assert.equal(await page.$eval(control('Inter-character delay(mS)', 'spinbutton'), (e) => e.value), '2');
  const features = await page.$('dialog[open] ::-p-aria([name="Keyboard features"][role="group"])');
  assert.ok(await features.$('::-p-aria([name="Enable typematic for scan code"])'), 'the box is not in its group');

  // The dialog opens with OK focused, as the desktop's; from the first control Tab goes on in the layout's order,
  // Space checks.
  assert.equal(await focused(page), 'button OK');
  await page.$eval(control('OPOS/JPOS', 'checkbox'), (e) => e.focus());
  assert.equal(await focused(page), 'checkbox OPOS/JPOS');
  await page.keyboard.press('Space');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'checkbox Send break-code for scan code mode key');
  await page.keyboard.press('Space');
  await page.locator(control('Inter-character delay(mS)', 'spinbutton')).click();
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction((selector) => document.querySelector(selector)?.value === '4', {},
                             'dialog[open] [role="spinbutton"]');
  await page.keyboard.press('Enter');
  assert.deepEqual(await openDialogs(page), []);

  const saved = await saveAs(page, downloads, 'kb.tpl');
  const expected = defaultWith('kb', ['keyboard.opos_jpos=true', 'keyboard.send_break_code=false',
                                      'keyboard.inter_character_delay=4']);
  assert.ok(saved.equals(expected), 'the saved settings differ from zarvo-cli settings');
  assert.deepEqual(errors, []);
  await page.close();
});

test('KB properties: a delay out of range keeps the last one; Escape and Cancel change nothing', async () => {
  const { page, errors, downloads } = await editorWithDefault();
  const delay = control('Inter-character delay(mS)', 'spinbutton');
  // Typed numbers the arrows' range does not hold: OK stores the delay shown before the typing.
  for (const typed of ['300', '0', 'x7']) {
    await menuCommand(page, 'Configuration', 'Config KB Properties');
    await page.locator(delay).fill(typed);
    await pressDialogButton(page, 'OK');
    assert.deepEqual(await openDialogs(page), [], typed);
  }
  await menuCommand(page, 'Configuration', 'Config KB Properties');
  assert.equal(await page.$eval(delay, (e) => e.value), '2');
  // A valid number typed and left becomes the arrows' position.
  await page.locator(delay).fill('17');
  await page.keyboard.press('Tab');
  await page.locator(delay).fill('251');
  await pressDialogButton(page, 'OK');
  const afterOk = await saveAs(page, downloads, 'delay.tpl');
  assert.ok(afterOk.equals(defaultWith('delay', ['keyboard.inter_character_delay=17'])), 'the delay differs');

  // Escape, then Cancel, after changes: the template stays as saved, and unmodified (New asks nothing).
  await menuCommand(page, 'Configuration', 'Config KB Properties');
  await page.locator(control('Enable beeping when a key typed', 'checkbox')).click();
  await page.keyboard.press('Escape');
  assert.deepEqual(await openDialogs(page), []);
  await menuCommand(page, 'Configuration', 'Config KB Properties');
  assert.equal(await isChecked(page, 'Enable beeping when a key typed'), true);
  await page.locator(delay).fill('99');
  await pressDialogButton(page, 'Cancel');
  assert.deepEqual(await openDialogs(page), []);
  await menuCommand(page, 'Template', 'New');
  await page.waitForFunction(() => document.querySelector('#caption').textContent.startsWith('Template : TQ480'));
  assert.deepEqual(await openDialogs(page), [], 'New asked about changes Cancel should not have made');
  assert.deepEqual(errors, []);
  await page.close();
});

test('KB properties of a model with an RS232 port: its group shows on PS/2 and its lists are stored', async () => {
  const { page, errors, downloads } = await openEditorWithDownloads(suite.browser, suite.url, suite.work);
  await menuCommand(page, 'Keyboard', 'MV110');
  await pressDialogButton(page, 'Yes');
  await page.waitForFunction(() => document.querySelector('#caption').textContent.startsWith('Template : MV110'));
  await menuCommand(page, 'Template', 'Load Default');
  // The MV110 has no card reader: its command is not offered.
  await page.locator('::-p-aria([name="Configuration"][role="menuitem"])').click();
  assert.equal(await page.$eval('[role="menu"]:not([hidden]) [aria-label="Config MR properties"]', (e) => e.disabled),
               true);
  await page.locator('::-p-aria([name="Configuration"][role="menuitem"])').click();

  // The page's view counts as on PS/2 until a transfer chooses the link, and there the keyboard's own port is set up.
  await menuCommand(page, 'Configuration', 'Config KB Properties');
  const port = await page.$('dialog[open] ::-p-aria([name="RS232 port"][role="group"])');
  assert.ok(port, 'the RS232 port group is not shown');
  const list = (name) => port.$(`::-p-aria([name="${name}"][role="combobox"])`);
  const shown = async (name) => (await list(name)).evaluate((e) => e.options[e.selectedIndex].textContent);
  assert.deepEqual([await shown('Baud rate:'), await shown('Parity check:'), await shown('Bit number:')],
                   ['9600', 'NONE', '8 Bits']);
  assert.equal(await isChecked(page, 'Use port'), false);
  await page.locator(control('Use port', 'checkbox')).click();
  await (await list('Baud rate:')).select('19200');
  // The list by the keyboard: it has the focus after Tab from the baud rate, the arrows choose.
  await (await list('Baud rate:')).focus();
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'combobox Parity check:');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.equal(await shown('Parity check:'), 'ODD');
  await pressDialogButton(page, 'OK');
  assert.deepEqual(await openDialogs(page), []);

  const saved = await saveAs(page, downloads, 'mv110.tpl');
  const base = path.join(suite.work, 'mv110-base.tpl');
  const expected = path.join(suite.work, 'mv110-expected.tpl');
  execFileSync(cli, ['import', path.join(templates, 'MV110.txt'), '--model', 'MV110', '-o', base, '--force']);
  execFileSync(cli, ['settings', base, '--model', 'MV110', '--set', 'keyboard.rs232.use_port=true',
                     '--set', 'keyboard.rs232.baud=19200', '--set', 'keyboard.rs232.parity=ODD', '-o', expected]);
  assert.ok(saved.equals(readFileSync(expected)), 'the saved port settings differ from zarvo-cli settings');
  assert.deepEqual(errors, []);
  await page.close();
});

test('MR properties: a text that does not fit is reported on leaving its box, the dialog stays, OK stores', async () => {
  const { page, errors, downloads } = await editorWithDefault();
  await menuCommand(page, 'Configuration', 'Config MR properties');
  assert.deepEqual(await openDialogs(page), ['Config MR properties']);
  const track = async (n) => page.$(`dialog[open] ::-p-aria([name="Track${n} Properties"][role="group"])`);
  const track1 = await track(1);
  const terminator = await track1.$('::-p-aria([name="Field Terminator:"][role="textbox"])');
  await terminator.click();
  await page.keyboard.type('[');
  await page.keyboard.press('Tab');
  // The desktop's message over the dialog, which stays open with the text as typed.
  await page.waitForFunction(() => document.querySelectorAll('dialog[open]').length === 2);
  assert.match(await page.$eval('dialog[open][role="alertdialog"]', (d) => d.innerText), /Track1 field terminator error!/);
  await pressDialogButton(page, 'OK');
  assert.deepEqual(await openDialogs(page), ['Config MR properties']);
  assert.equal(await terminator.evaluate((e) => e.value), '[');
  // The focus moved on from the box that was checked, to the next control of the layout.
  assert.equal(await focused(page), 'checkbox Enable end sentinel');
  await terminator.click({ clickCount: 3 });
  await page.keyboard.type('|');

  // A box takes no more characters than its field holds: "[CR]" fills the card data prefix's four.
  await page.locator(control('Card Data Prefix:', 'textbox')).click();
  await page.keyboard.type('[CR]X');
  assert.equal(await page.$eval(control('Card Data Prefix:', 'textbox'), (e) => e.value), '[CR]');
  const prefix = await track1.$('::-p-aria([name="Prefix:"][role="textbox"])');
  await prefix.click();
  await page.keyboard.type('AB[CR]');
  await (await (await track(2)).$('::-p-aria([name="Enable LRC output"])')).click();
  await page.locator(control('No data output with any error', 'radio')).click();
  await pressDialogButton(page, 'OK');
  assert.deepEqual(await openDialogs(page), []);

  const saved = await saveAs(page, downloads, 'mr.tpl');
  const expected = defaultWith('mr', ['reader.tracks.0.field_terminator=|', 'reader.card_prefix=[CR]',
                                      'reader.tracks.0.prefix=AB[CR]', 'reader.tracks.1.lrc=true',
                                      'reader.error_mode=No data output with any error']);
  assert.ok(saved.equals(expected), 'the saved reader settings differ from zarvo-cli settings');
  assert.deepEqual(errors, []);
  await page.close();
});

test('MR properties: Enter in a box checks it before OK; Cancel changes nothing', async () => {
  const { page, errors, downloads } = await editorWithDefault();
  await menuCommand(page, 'Configuration', 'Config MR properties');
  await page.locator(control('Card Data Suffix:', 'textbox')).click();
  await page.keyboard.type('A[x');
  await page.keyboard.press('Enter');
  // The box's message first; the dialog ends once it is answered, the text stored by the writing rule.
  await page.waitForFunction(() => document.querySelector('dialog[open][role="alertdialog"]'));
  assert.match(await page.$eval('dialog[open][role="alertdialog"]', (d) => d.innerText), /Card data suffix string error!/);
  await pressDialogButton(page, 'OK');
  await page.waitForFunction(() => document.querySelectorAll('dialog[open]').length === 0);
  const stored = await saveAs(page, downloads, 'suffix.tpl');
  // A "[" that begins no escape writes nothing and takes the "x" with it.
  assert.deepEqual([...stored.subarray(2028, 2032)], [0x41, 0xFF, 0xFF, 0xFF]);

  await menuCommand(page, 'Configuration', 'Config MR properties');
  await page.locator(control('Enable beep at good read', 'checkbox')).click();
  await page.locator(control('Card Data Prefix:', 'textbox')).fill('%');
  await pressDialogButton(page, 'Cancel');
  assert.deepEqual(await openDialogs(page), []);
  const again = await saveAs(page, downloads, 'cancelled.tpl');
  assert.ok(again.equals(stored), 'Cancel changed the template');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the keyboard output test shows what each key sends, and Quit gives the keys back to the view', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url);
  await menuCommand(page, 'Testing', 'Keyboard Output');
  const window = await page.waitForSelector('::-p-aria([name="KeyCodeTest"][role="region"])', { visible: true });
  const output = () => page.$eval('#output-test textarea', (e) => e.value);
  const cases = [
    { keys: [['press', 'Enter'], ['press', 'KeyA'], ['press', 'KeyB']], adds: ', [Enter]ab' },
    { keys: [['down', 'ShiftLeft'], ['down', 'ShiftLeft'], ['press', 'Digit1'], ['up', 'ShiftLeft'], ['press', 'Digit1']],
      adds: ', [Shift], [Shift]!1' },
    { keys: [['down', 'ShiftRight'], ['press', 'KeyQ'], ['up', 'ShiftRight'], ['press', 'Slash']], adds: ', [RightShift]Q/' },
    { keys: [['down', 'Digit1'], ['down', 'Digit1'], ['up', 'Digit1']], adds: '1' },
    // F6 is the frame's shortcut, which takes it first.
    { keys: [['press', 'ControlRight'], ['press', 'ControlLeft'], ['press', 'NumpadEnter'], ['press', 'F6'], ['press', 'F1']],
      adds: ', [RightCtrl], [Ctrl], [PADEnter], [F1]' },
    { keys: [['press', 'ArrowLeft'], ['press', 'Numpad7'], ['press', 'Space'], ['press', 'Backquote']],
      adds: ', [ArrowLeft], [PAD7], [Space]`' },
  ];
  let text = '';
  for (const { keys, adds } of cases) {
    for (const [action, key] of keys) await page.keyboard[action](key);
    text += adds;
    await page.waitForFunction((t) => document.querySelector('#output-test textarea').value === t, { timeout: 3000 },
                               text).catch(() => undefined);
    assert.equal(await output(), text, `after ${keys.map((k) => k.join(' ')).join(', ')}`);
  }
  // A click into the window makes it the active view: the keyboard view's commands show disabled until a click into
  // the view makes that the active one again.
  const viewCommandEnabled = async () => {
    await page.locator('::-p-aria([name="Key Edit"][role="menuitem"])').click();
    const enabled = await page.$eval('[role="menu"]:not([hidden]) [aria-label="Insert Delay Time"]', (e) => !e.disabled);
    await page.locator('::-p-aria([name="Key Edit"][role="menuitem"])').click();
    return enabled;
  };
  assert.equal(await viewCommandEnabled(), true);
  await page.click('#output-test textarea');
  assert.equal(await viewCommandEnabled(), false);
  const view = await (await page.$('#view')).boundingBox();
  await page.mouse.click(view.x + 730, view.y + 100);
  assert.equal(await viewCommandEnabled(), true);
  // The quit box: a click on its frame does nothing, one inside ends the test.
  const picture = await window.$('canvas');
  await picture.click({ offset: { x: 550, y: 15 } });
  assert.equal(await page.$eval('#output-test', (e) => e.hidden), false);
  await page.locator('#output-test ::-p-aria([name="Quit"][role="button"])').click();
  await page.waitForFunction(() => document.querySelector('#output-test').hidden);
  // Started again, it begins with an empty text.
  await menuCommand(page, 'Testing', 'Keyboard Output');
  await page.waitForFunction(() => !document.querySelector('#output-test').hidden);
  assert.equal(await output(), '');
  await page.keyboard.press('KeyZ');
  await page.waitForFunction(() => document.querySelector('#output-test textarea').value === 'z');
  assert.deepEqual(errors, []);
  await page.close();
});
