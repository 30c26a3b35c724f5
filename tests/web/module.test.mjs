// The module's interface as the page calls it (src/web/module/Bindings.cpp, PageFileBindings.cpp), under node
// without a browser: the bars' tables, command states, painting through a recording canvas, clicks, keys, the
// caption, the modified flag and the page's files. Each test has a module instance of its own.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { root } from './browser.mjs';
import { click, commandId, key, loadModule, recordingPage, run, start } from './module.mjs';
import { cli } from './suite.mjs';

const templates = path.join(root, 'data/templates');
const kShift = 1;
// A point inside the TQ480's Q key on the view.
const kQ = [117, 179];
let work;

before(() => { work = mkdtempSync(path.join(os.tmpdir(), 'zarvo-module-test-')); });
after(() => { if (work) rmSync(work, { recursive: true, force: true }); });

async function editor(answers = []) {
  const page = recordingPage(answers);
  const module = await loadModule(page);
  module.putFile('/templates/TQ480.txt', readFileSync(path.join(templates, 'TQ480.txt')));
  await start(module);
  const tables = JSON.parse(module.tables());
  const id = (menu, item) => commandId(tables, menu, item);
  const state = (menu, item) => {
    const bits = module.commandState(id(menu, item));
    return { enabled: (bits & 1) !== 0, checked: (bits & 2) !== 0 };
  };
  return { page, module, tables, id, state };
}

test('the tables name the editor\'s menus, and every item and button a command with its prompt', async () => {
  const { tables } = await editor();
  assert.deepEqual(tables.menus.map((m) => m.title.replaceAll('&', '')),
                   ['Template', 'Keyboard', 'Key Edit', 'Configuration', 'Testing', 'View', 'Help']);
  const items = tables.menus.flatMap((m) => m.items).filter((i) => i.id !== 0);
  for (const item of items) assert.ok(tables.prompts[item.id], `no prompt for ${item.label}`);
  const buttons = tables.toolbar.filter((id) => id !== 0);
  assert.ok(buttons.length > 5);
  for (const id of buttons) assert.ok(tables.prompts[id], `no prompt for button ${id}`);
  const save = commandId(tables, 'Template', 'Save');
  assert.ok(buttons.includes(save));
  assert.equal(tables.prompts[save].tooltip, 'Save Template');
  assert.ok(tables.shortcuts.some((s) => s.id === commandId(tables, 'Template', 'Save')), 'no shortcut for Save');
  assert.equal(tables.idlePrompt, 'Ready');
  assert.equal(tables.prompts[commandId(tables, 'Template', 'Save')].status, 'Save to template file');
});

test('a new template: its caption, unmodified; the frame\'s check marks follow its commands', async () => {
  const { module, id, state, page } = await editor();
  assert.equal(module.caption(), 'Template : TQ480 - Orvane  Programmable Keyboard');
  assert.equal(module.isModified(), false);
  assert.deepEqual(state('View', 'Toolbar'), { enabled: true, checked: true });
  await run(module, id('View', 'Toolbar'));
  assert.deepEqual(state('View', 'Toolbar'), { enabled: true, checked: false });
  assert.deepEqual(state('View', 'Status Bar'), { enabled: true, checked: true });
  assert.deepEqual(state('Keyboard', 'TQ480'), { enabled: true, checked: true });
  assert.deepEqual(state('Keyboard', 'TQ210'), { enabled: true, checked: false });
  assert.deepEqual(page.asked, []);
});

test('painting draws the view through the canvas; a click selects a key, typing changes it and marks the work', async () => {
  const { module, id, state, page } = await editor();
  module.paint(760, 370);
  const lines = page.drawn.filter((d) => d.op === 'line');
  assert.ok(lines.length > 100, `${lines.length} lines for a TQ480's keys`);
  for (const l of lines) assert.ok(Math.min(l.x1, l.x2) >= 0 && Math.max(l.x1, l.x2) <= 760 && Math.max(l.y1, l.y2) <= 370);
  const labels = page.drawn.filter((d) => d.op === 'text').map((d) => d.glyphs);
  assert.ok(labels.includes('Key Name:') && labels.includes('Total space left (bytes):'));
  // An empty key in ASCII mode: nothing to clear, no mode to set.
  assert.deepEqual(state('Key Edit', 'Clear Current Key'), { enabled: false, checked: false });

  await run(module, id('Template', 'Load Default'));
  const before = module.selectedKey();
  page.repaints.length = 0;
  await click(module, ...kQ);
  assert.notEqual(module.selectedKey(), before);
  assert.ok(page.repaints.length > 0, 'the click asked for no repaint');
  assert.deepEqual(state('Key Edit', 'Clear Current Key'), { enabled: true, checked: false });
  assert.deepEqual(state('Key Edit', 'Set ASCII Mode'), { enabled: true, checked: false });
  await run(module, id('Key Edit', 'Clear Current Key'));
  await run(module, id('Key Edit', 'Set ASCII Mode'));
  // As the page sends them: Shift is a key of its own.
  await key(module, 'ShiftLeft', { modifiers: kShift });
  assert.equal(await key(module, 'KeyH', { modifiers: kShift, text: 'H' }), 1, 'the view did not take the key');
  await key(module, 'KeyH', { release: true, modifiers: kShift });
  await key(module, 'ShiftLeft', { release: true });
  await key(module, 'KeyI', { text: 'i' });
  assert.equal(module.isModified(), true);
  page.drawn.length = 0;
  module.paint(760, 370);
  const content = page.drawn.find((d) => d.op === 'text' && d.y > 320 && d.y < 340 && d.x > 90);
  assert.equal(content?.glyphs, 'Hi');

  assert.ok(module.positionOfCode('KeyQ') > 0);
  assert.equal(module.positionOfCode('NoSuchKey'), 0);
});

test('Load Default and Save As give zarvo-cli import\'s bytes; the loaded file is saved back in place', async () => {
  const { module, id, page } = await editor([() => ({ path: '/files/1/default.tpl' })]);
  assert.ok(module.makeFolders('/files/1'));
  await run(module, id('Template', 'Load Default'));
  await run(module, id('Template', 'Save As...'));
  const saved = module.takeFile('/files/1/default.tpl');
  const expected = path.join(work, 'TQ480.tpl');
  execFileSync(cli, ['import', path.join(templates, 'TQ480.txt'), '--model', 'TQ480', '-o', expected, '--force']);
  assert.ok(Buffer.from(saved).equals(readFileSync(expected)), 'the saved file differs from zarvo-cli import');
  assert.equal(module.caption(), 'default.tpl - Orvane  Programmable Keyboard');
  assert.equal(module.isModified(), false);
  assert.deepEqual(page.asked.map((q) => [q.kind, q.details.proposedName]), [['save', 'TQ480.txt']]);

  // Another page loads it, changes a key and saves: the same path, a newer version, the new bytes.
  const second = await editor([() => ({ path: '/files/7/store.tpl' })]);
  const version = second.module.putFile('/files/7/store.tpl', saved);
  await run(second.module, second.id('Template', 'Load...'));
  assert.equal(second.module.caption(), 'store.tpl - Orvane  Programmable Keyboard');
  await click(second.module, ...kQ);
  await run(second.module, second.id('Key Edit', 'Clear Current Key'));
  await run(second.module, second.id('Template', 'Save'));
  assert.deepEqual(second.page.asked.map((q) => q.kind), ['open'], 'Save of a loaded file asked for a name');
  assert.ok(second.module.fileVersion('/files/7/store.tpl') > version);
  const resaved = Buffer.from(second.module.takeFile('/files/7/store.tpl'));
  const cleared = path.join(work, 'cleared.txt');
  writeFileSync(cleared, readFileSync(path.join(templates, 'TQ480.txt'), 'latin1').replace('\nQ,[Q]', '\nQ,'), 'latin1');
  execFileSync(cli, ['import', cleared, '--model', 'TQ480', '-o', expected, '--force']);
  assert.ok(resaved.equals(readFileSync(expected)), 'the saved file is not the template with Q cleared');
  assert.equal(second.module.takeFile('/files/7/none.tpl'), null);
  assert.equal(second.module.fileVersion('/files/7/none.tpl'), 0);
});
