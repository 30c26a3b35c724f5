// Files through the File System Access API as Chromium offers it: a stand-in for the two pickers (put into the page
// before its scripts run) hands out file handles that keep what is written to them, so the test sees which file
// each command wrote and with which bytes. Import and Export Text Data are checked against zarvo-cli.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { menuCommand, openEditor, pressDialogButton, root } from './browser.mjs';
import { cli, pageSuite } from './suite.mjs';

const templates = path.join(root, 'data/templates');
const suite = pageSuite('files');

// window.pickers.open: files the open picker gives, in turn ({name, bytes}); .save: names the save picker gives;
// none left is the user closing the picker. .calls: each picker call's options; .written: name -> bytes of each
// write, in order.
async function withPickerStandIn(page) {
  await page.evaluateOnNewDocument(() => {
    const pickers = { open: [], save: [], calls: [], written: [] };
    window.pickers = pickers;
    const handle = (name, bytes) => ({
      kind: 'file',
      name,
      // { hugeSize }: a file too large to read; its bytes are never made, and any read of them is counted.
      getFile: async () => (bytes.hugeSize ? {
        name, size: bytes.hugeSize,
        arrayBuffer: async () => { pickers.hugeReads = (pickers.hugeReads ?? 0) + 1; throw new RangeError('Array buffer allocation failed'); },
      } : new File([new Uint8Array(bytes)], name)),
      requestPermission: async () => 'granted',
      createWritable: async () => {
        const parts = [];
        return {
          write: async (data) => { parts.push(...new Uint8Array(data)); },
          close: async () => { pickers.written.push({ name, bytes: parts.slice() }); },
        };
      },
    });
    const closed = () => new DOMException('The user aborted a request.', 'AbortError');
    window.showOpenFilePicker = async (options) => {
      pickers.calls.push({ picker: 'open', options });
      const next = pickers.open.shift();
      if (!next) throw closed();
      return [handle(next.name, next.bytes)];
    };
    window.showSaveFilePicker = async (options) => {
      pickers.calls.push({ picker: 'save', options });
      const name = pickers.save.shift();
      if (!name) throw closed();
      return handle(name, []);
    };
  });
}

const caption = (page) => page.$eval('#caption', (e) => e.textContent);
const offer = (page, files) => page.evaluate((list) => { window.pickers.open.push(...list); }, files);
const names = (page, list) => page.evaluate((l) => { window.pickers.save.push(...l); }, list);
async function writtenAfter(page, count) {
  await page.waitForFunction((n) => window.pickers.written.length >= n, { timeout: 10000 }, count);
  return page.evaluate(() => window.pickers.written.map((w) => ({ name: w.name, bytes: w.bytes })));
}

function cliImport(textFile, name) {
  const out = path.join(suite.work, name);
  execFileSync(cli, ['import', textFile, '--model', 'TQ480', '-o', out, '--force']);
  return readFileSync(out);
}

test('Load, Save and Save As go through the pickers\' handles: each save to the file the template now is', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url, { beforeLoad: withPickerStandIn });
  const store = cliImport(path.join(templates, 'TQ480.txt'), 'store.tpl');

  // A closed picker changes nothing.
  await menuCommand(page, 'Template', 'Load...');
  await page.waitForFunction(() => window.pickers.calls.length === 1);
  assert.equal(await caption(page), 'Template : TQ480 - Orvane  Programmable Keyboard');

  await offer(page, [{ name: 'store.tpl', bytes: [...store] }]);
  await menuCommand(page, 'Template', 'Load...');
  await page.waitForFunction(() => document.querySelector('#caption').textContent.startsWith('store.tpl'));
  await names(page, ['copy.tpl']);
  await menuCommand(page, 'Template', 'Save As...');
  let written = await writtenAfter(page, 1);
  assert.equal(written[0].name, 'copy.tpl');
  assert.ok(Buffer.from(written[0].bytes).equals(store), 'Save As wrote other bytes than were loaded');
  assert.equal(await caption(page), 'copy.tpl - Orvane  Programmable Keyboard');

  // Cleared Q, saved: to copy.tpl's handle again, with what zarvo-cli makes of the text without Q's content.
  const view = await (await page.$('#view')).boundingBox();
  await page.mouse.click(view.x + 117, view.y + 179);
  await menuCommand(page, 'Key Edit', 'Clear Current Key');
  await menuCommand(page, 'Template', 'Save');
  written = await writtenAfter(page, 2);
  assert.deepEqual(written.map((w) => w.name), ['copy.tpl', 'copy.tpl']);
  const text = readFileSync(path.join(templates, 'TQ480.txt'), 'latin1').replace('\nQ,[Q]', '\nQ,');
  writeFileSync(path.join(suite.work, 'cleared.txt'), text, 'latin1');
  assert.ok(Buffer.from(written[1].bytes).equals(cliImport(path.join(suite.work, 'cleared.txt'), 'cleared.tpl')),
            'Save wrote other bytes than zarvo-cli import makes');
  const pickerKinds = await page.evaluate(() => window.pickers.calls.map((c) => c.picker));
  assert.deepEqual(pickerKinds, ['open', 'open', 'save'], 'Save of a file with a handle asked for another');
  assert.deepEqual(errors, []);
  await page.close();
});

test('Import Text Data then Save As is zarvo-cli import; Export Text Data is zarvo-cli export', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url, { beforeLoad: withPickerStandIn });
  const text = readFileSync(path.join(templates, 'TQ480.txt'), 'latin1').replace('\nQ,[Q]', '\nQ,Hi');
  const textFile = path.join(suite.work, 'typed.txt');
  writeFileSync(textFile, text, 'latin1');
  await offer(page, [{ name: 'typed.txt', bytes: [...Buffer.from(text, 'latin1')] }]);
  await menuCommand(page, 'Template', 'Import Text Data');
  await page.waitForFunction(() => document.querySelector('#caption').textContent.startsWith('typed.txt'));
  await names(page, ['typed.tpl', 'exported.txt']);
  await menuCommand(page, 'Template', 'Save As...');
  await menuCommand(page, 'Template', 'Export Text Data');
  const written = await writtenAfter(page, 2);
  assert.deepEqual(written.map((w) => w.name), ['typed.tpl', 'exported.txt']);
  const imported = cliImport(textFile, 'typed.tpl');
  assert.ok(Buffer.from(written[0].bytes).equals(imported), 'the imported text saves otherwise than zarvo-cli import');
  const exported = execFileSync(cli, ['export', path.join(suite.work, 'typed.tpl'), '--model', 'TQ480']);
  assert.ok(Buffer.from(written[1].bytes).equals(exported), 'Export Text Data differs from zarvo-cli export');

  // The text pickers offer text files.
  const calls = await page.evaluate(() => window.pickers.calls);
  assert.deepEqual(calls[0].options.types?.[0]?.accept, { 'text/plain': ['.txt'] });
  assert.deepEqual(errors, []);
  await page.close();
});

// Load of a 1.1 GB file read it whole into the page and copied it into the module, which died of it: the unsaved
// template could not be saved any more. A file above zarvo-cli's cap (1 MiB) is refused before it is read.
test('Load of a file above 1 MiB is refused before it is read, and the unsaved template is kept', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url, { beforeLoad: withPickerStandIn });
  const store = cliImport(path.join(templates, 'TQ480.txt'), 'store-large.tpl');
  await offer(page, [{ name: 'store.tpl', bytes: [...store] }]);
  await menuCommand(page, 'Template', 'Load...');
  await page.waitForFunction(() => document.querySelector('#caption').textContent.startsWith('store.tpl'));
  const view = await (await page.$('#view')).boundingBox();
  await page.mouse.click(view.x + 117, view.y + 179);
  await menuCommand(page, 'Key Edit', 'Clear Current Key');
  const unsavedCaption = await caption(page);
  const cases = [
    { what: 'one byte above 1 MiB', name: 'big.tpl', bytes: [...new Uint8Array(1024 * 1024 + 1)] },
    { what: '1.1 GB', name: 'huge.tpl', bytes: { hugeSize: 1.1e9 } },
  ];
  for (const c of cases) {
    await offer(page, [{ name: c.name, bytes: c.bytes }]);
    await menuCommand(page, 'Template', 'Load...');
    await page.waitForSelector('dialog[open]');
    const shown = await page.$eval('dialog[open]', (d) => ({
      caption: d.querySelector('.caption').textContent,
      text: [...d.querySelectorAll('.body p')].map((p) => p.textContent).join('\n'),
    }));
    assert.deepEqual(shown, { caption: 'Zarvo',
                              text: `The file <${c.name}> is larger than 1 MiB: it is no template and no text template !!` },
                     c.what);
    await pressDialogButton(page, 'OK');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
    assert.equal(await caption(page), unsavedCaption, c.what);
  }
  assert.equal(await page.evaluate(() => window.pickers.hugeReads ?? 0), 0, 'the huge file was read');
  await names(page, ['kept.tpl']);
  await menuCommand(page, 'Template', 'Save As...');
  const written = await writtenAfter(page, 1);
  assert.equal(written[0].name, 'kept.tpl');
  const text = readFileSync(path.join(templates, 'TQ480.txt'), 'latin1').replace('\nQ,[Q]', '\nQ,');
  writeFileSync(path.join(suite.work, 'cleared-large.txt'), text, 'latin1');
  assert.ok(Buffer.from(written[0].bytes).equals(cliImport(path.join(suite.work, 'cleared-large.txt'), 'kept.tpl')),
            'the unsaved template was not saved as it stood');
  assert.deepEqual(errors, []);
  await page.close();
});
