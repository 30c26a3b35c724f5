// The browser editor in headless Chromium, used as a person uses it: menus by their labels, keys by clicks on the
// view, typing on the keyboard. What it saves is compared byte for byte with what zarvo-cli import makes of the
// same texts.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  dialogText, menuCommand, openEditor, openEditorWithDownloads, pressDialogButton, root, saveAs,
} from './browser.mjs';
import { cli, pageSuite } from './suite.mjs';

const templates = path.join(root, 'data/templates');
const suite = pageSuite('test');

function imported(textFile, model) {
  const out = path.join(suite.work, `expected-${path.basename(textFile)}.tpl`);
  execFileSync(cli, ['import', textFile, '--model', model, '-o', out, '--force']);
  return readFileSync(out);
}

const editorWithDownloads = () => openEditorWithDownloads(suite.browser, suite.url, suite.work);

// Where the TQ480's keys are on the view (the model's key rectangles): a point inside each.
const kTq480Keys = { Q: [117, 179], F1: [95, 104] };

async function clickKey(page, key) {
  const box = await (await page.$('#view')).boundingBox();
  const [x, y] = kTq480Keys[key];
  await page.mouse.click(box.x + x, box.y + y);
}

test('a first visit shows a new TQ480 template with the editor\'s menus', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url);
  assert.equal(await page.$eval("#caption", (e) => e.textContent), "Template : TQ480 - Orvane  Programmable Keyboard");
  const menus = await page.$$eval('#menubar > .menu > button', (b) => b.map((e) => e.textContent));
  assert.deepEqual(menus, ['Template', 'Keyboard', 'Key Edit', 'Configuration', 'Testing', 'View', 'Help']);
  await page.locator('::-p-aria([name="View"][role="menuitem"])').click();
  const checked = await page.$$eval('[role="menu"]:not([hidden]) [aria-checked="true"]', (b) => b.map((e) => e.getAttribute('aria-label')));
  assert.deepEqual(checked, ['Toolbar', 'Status Bar']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Load Default then Save gives what zarvo-cli import makes of the default text template', async () => {
  const { page, errors, downloads } = await editorWithDownloads();
  await menuCommand(page, 'Template', 'Load Default');
  const saved = await saveAs(page, downloads, 'default.tpl');
  assert.equal(saved.length, 2048);
  assert.ok(saved.equals(imported(path.join(templates, 'TQ480.txt'), 'TQ480')), 'the saved file differs');
  assert.equal(await page.$eval("#caption", (e) => e.textContent), "default.tpl - Orvane  Programmable Keyboard");
  assert.deepEqual(errors, []);
  await page.close();
});

test('text typed into a clicked key is saved as zarvo-cli import makes that text', async () => {
  const { page, errors, downloads } = await editorWithDownloads();
  await menuCommand(page, 'Template', 'Load Default');
  await clickKey(page, 'Q');
  // The default's Q is a scan-code key holding its key word; cleared and in ASCII mode it takes typed text.
  await menuCommand(page, 'Key Edit', 'Clear Current Key');
  await menuCommand(page, 'Key Edit', 'Set ASCII Mode');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyH');
  await page.keyboard.up('Shift');
  await page.keyboard.press('KeyI');
  const saved = await saveAs(page, downloads, 'typed.tpl');
  const text = readFileSync(path.join(templates, 'TQ480.txt'), 'latin1').replace('\nQ,[Q]', '\nQ,Hi');
  const textFile = path.join(suite.work, 'typed.txt');
  writeFileSync(textFile, text, 'latin1');
  if (process.env.ZARVO_WEB_KEEP) writeFileSync(process.env.ZARVO_WEB_KEEP, saved);
  assert.ok(saved.equals(imported(textFile, 'TQ480')), 'the saved file differs');
  assert.deepEqual(errors, []);
  await page.close();
});

test('New on modified work asks the desktop\'s question, and Cancel keeps the work', async () => {
  const { page, errors } = await editorWithDownloads();
  await clickKey(page, 'F1');
  await page.keyboard.press('KeyA');
  await menuCommand(page, 'Template', 'New');
  assert.match(await dialogText(page), /Save changes to Template : TQ480\?/);
  await pressDialogButton(page, 'Cancel');
  assert.equal(await page.evaluate(() => document.querySelector('dialog[open]')), null);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a model is chosen after the Select Keyboard question and kept across visits; No keeps the template', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url);
  const caption = () => page.$eval('#caption', (e) => e.textContent);
  await menuCommand(page, 'Keyboard', 'MV130');
  assert.match(await dialogText(page), /Are you sure to select another keyboard\?\n+This will clear the active template data !!!/);
  await pressDialogButton(page, 'No');
  assert.equal(await caption(), 'Template : TQ480 - Orvane  Programmable Keyboard');
  await menuCommand(page, 'Keyboard', 'TQ210');
  await pressDialogButton(page, 'Yes');
  await page.waitForFunction(() => document.querySelector('#caption').textContent.startsWith('Template : TQ210'));
  await page.locator('::-p-aria([name="Keyboard"][role="menuitem"])').click();
  const checked = await page.$$eval('[role="menu"]:not([hidden]) [aria-checked="true"]',
                                    (b) => b.map((e) => e.getAttribute('aria-label')));
  assert.deepEqual(checked, ['TQ210']);
  await page.reload();
  await page.waitForFunction(() => window.zarvoReady !== undefined);
  assert.equal(await caption(), 'Template : TQ210 - Orvane  Programmable Keyboard');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a loaded template file is saved again byte for byte', async () => {
  const { page, errors, downloads } = await editorWithDownloads();
  const file = path.join(suite.work, 'store.tpl');
  writeFileSync(file, imported(path.join(templates, 'TQ480.txt'), 'TQ480'));
  const [chooser] = await Promise.all([page.waitForFileChooser(), menuCommand(page, 'Template', 'Load...')]);
  await chooser.accept([file]);
  await page.waitForFunction(() => document.querySelector('#caption').textContent.startsWith('store.tpl'));
  const saved = await saveAs(page, downloads, 'again.tpl');
  assert.ok(saved.equals(readFileSync(file)), 'the saved file differs from the loaded one');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the decimal display is offered for ASCII keys only; with it on, typing changes nothing', async () => {
  const { page, errors, downloads } = await editorWithDownloads();
  const keyEditChecks = async () => {
    await page.locator('::-p-aria([name="Key Edit"][role="menuitem"])').click();
    const items = await page.$$eval('[role="menu"]:not([hidden]) button', (b) => b.map((e) => ({
      label: e.getAttribute('aria-label'), disabled: e.disabled, checked: e.getAttribute('aria-checked') === 'true' })));
    await page.locator('::-p-aria([name="Key Edit"][role="menuitem"])').click();
    return items.find((item) => item.label === 'Switch ASCII Display mode');
  };
  await menuCommand(page, 'Template', 'Load Default');
  await clickKey(page, 'Q');
  assert.deepEqual(await keyEditChecks(), { label: 'Switch ASCII Display mode', disabled: true, checked: false });
  await menuCommand(page, 'Key Edit', 'Clear Current Key');
  await menuCommand(page, 'Key Edit', 'Set ASCII Mode');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyH');
  await page.keyboard.up('Shift');
  await page.keyboard.press('KeyI');
  await menuCommand(page, 'Key Edit', 'Switch ASCII Display mode');
  // The item is a switch without a check mark, as on the desktop; what shows it on is that typing stops.
  assert.deepEqual(await keyEditChecks(), { label: 'Switch ASCII Display mode', disabled: false, checked: false });
  await page.keyboard.press('KeyZ');
  const saved = await saveAs(page, downloads, 'decimal.tpl');
  if (process.env.ZARVO_WEB_KEEP) writeFileSync(process.env.ZARVO_WEB_KEEP, saved);
  const text = readFileSync(path.join(templates, 'TQ480.txt'), 'latin1').replace('\nQ,[Q]', '\nQ,Hi');
  const textFile = path.join(suite.work, 'decimal.txt');
  writeFileSync(textFile, text, 'latin1');
  assert.ok(saved.equals(imported(textFile, 'TQ480')), 'typing changed the key with the decimal display on');
  assert.deepEqual(errors, []);
  await page.close();
});
