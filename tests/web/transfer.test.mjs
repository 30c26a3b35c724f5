// Read From KB and Write Into KB through the page itself, in headless Chromium, against the plain tree's
// zarvo-kbsim: the stand-in for navigator.hid is put into the page before its scripts run, and its devices reach the
// simulator through the WebSocket bridge (tests/web/hid). A whole write takes 16 s and a whole read 12.8 s of real
// time, so only one test moves the whole image; the faults stop after a package or two, and the cases run side by
// side, each with a simulator, a bridge and a browser context of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';

import { menuCommand, openEditorWithDownloads, pressDialogButton, saveAs, withoutFilePickers } from './browser.mjs';
import { pageSuite } from './suite.mjs';
import { packageAttempts, startBridge, startSimulator, testFolder } from './hid/browser.mjs';

const { installHidStandIn } = await import('./hid/hid-stand-in.cjs');

const kNoKeyboard = 'There is no TQ series keyboard connected!';
// The causes and fixes that follow the desktop's messages, a paragraph of their own.
const kChooserClosed = 'The device chooser was closed without picking a keyboard, or it listed none because no ' +
  'keyboard of this kind is plugged in. Plug the keyboard in, start the transfer again and pick the keyboard in the ' +
  'chooser.';
const kOpenRefused = 'The keyboard could not be opened: another tab or program has it open, this user may not open ' +
  'it (on Linux, the udev rule is missing), or on macOS the browser has not been granted Input Monitoring. Close ' +
  'other tabs and programs that use the keyboard; on Linux install the udev rule; on macOS allow the browser in ' +
  'System Settings, Privacy & Security, Input Monitoring; then try again.';
const kDeviceLost = 'The keyboard went away during the transfer (unplugged, or reset by the system), so it may hold ' +
  'part of the image. Plug the keyboard in again and repeat the transfer; after a write that broke off, write it ' +
  'again.';
const withCause = (message, cause) => `${message}\n\n${cause}`;
const kPs2InBrowser = "A PS/2 keyboard can't be reached from a web browser!\n" +
  'Please use the desktop program and its port driver to read or write it.';

const suite = pageSuite();

// The page with a simulator behind its navigator.hid; the page's downloads land in the test's folder.
async function editorWithKeyboard(t, { simulator = [], standIn = {} } = {}) {
  const folder = testFolder(t);
  const sim = await startSimulator(t, folder, simulator);
  const bridgeUrl = await startBridge(t, sim.socket);
  const { page, errors, downloads } = await openEditorWithDownloads(suite.browser, suite.url, folder, {
    // The stand-in reaches its bridge on another port, which the page's policy (connect-src 'self') refuses: the
    // policy is left out for these pages only (policy.test.mjs holds the page to it).
    beforeLoad: async (p) => {
      await p.setBypassCSP(true);
      await p.evaluateOnNewDocument(installHidStandIn, { bridgeUrl, granted: [], chooser: 'first', ...standIn });
    },
  });
  t.after(() => page.close());
  return { sim, page, errors, downloads };
}

// The open dialog's caption and lines.
async function shownDialog(page) {
  await page.waitForSelector('dialog[open]');
  return page.$eval('dialog[open]', (d) => ({
    caption: d.querySelector('.caption').textContent,
    text: [...d.querySelectorAll('.body p')].map((p) => p.textContent).join('\n'),
  }));
}

// The port question of the first Read or Write: the desktop's dialog, USB chosen already; OK or Cancel.
async function answerPortQuestion(page, button = 'OK', port = 'USB') {
  await page.waitForSelector('dialog[open] select');
  const question = await page.$eval('dialog[open]', (d) => ({
    caption: d.querySelector('.caption').textContent,
    label: d.querySelector('label').textContent,
    choices: [...d.querySelectorAll('option')].map((o) => o.textContent),
    chosen: d.querySelector('select').selectedOptions[0].textContent,
  }));
  assert.deepEqual(question, { caption: 'Select Communication Port', label: 'Port Name:', choices: ['PS/2', 'USB'],
                               chosen: 'USB' });
  if (port !== 'USB') await page.select('dialog[open] select', String(question.choices.indexOf(port)));
  await pressDialogButton(page, button);
}

// The command is over once the page takes input again.
async function commandEnded(page) {
  await page.waitForFunction(() => !document.getElementById('frame').inert, { timeout: 60000, polling: 100 });
  assert.equal(await page.$('dialog[open]'), null, 'a dialog is still open');
  assert.equal(await page.$('progress'), null, 'the progress bar outlived the transfer');
}

const caption = (page) => page.$eval('#caption', (e) => e.textContent);
const kKeyQ = [117, 179];

test('a template written into the keyboard and read back is the same, byte for byte', async (t) => {
  const { sim, page, errors, downloads } = await editorWithKeyboard(t);
  await menuCommand(page, 'Template', 'Load Default');
  const template = await saveAs(page, downloads);

  await menuCommand(page, 'Configuration', 'Write Into KB');
  assert.equal(await page.$eval('#frame', (f) => f.inert), true, 'the page took input during the command');
  await answerPortQuestion(page);
  // Halfway through: the bar follows the packages, and the user's clicks and keys go nowhere.
  await page.waitForFunction(() => (document.querySelector('progress')?.value ?? 0) >= 3, { timeout: 20000 });
  const bar = await page.$eval('progress', (p) => ({ id: p.id, max: p.max, value: p.value }));
  assert.equal(bar.id, 'control-102');
  assert.equal(bar.max, 64);
  assert.ok(bar.value >= 3 && bar.value < 64, `bar at ${bar.value}`);
  const box = await (await page.$('#view')).boundingBox();
  await page.mouse.click(box.x + kKeyQ[0], box.y + kKeyQ[1]);
  await page.keyboard.press('KeyX');
  await page.keyboard.press('Delete');
  await commandEnded(page);
  assert.deepEqual([...fs.readFileSync(sim.memory)], [...template], 'the keyboard holds another image');
  // Nothing the user did meanwhile reached the template.
  assert.ok((await saveAs(page, downloads)).equals(template), 'input during the write changed the template');

  // Another template, typed into and not saved: Read offers to save it, then takes the keyboard's image.
  await menuCommand(page, 'Template', 'New');
  await page.mouse.click(box.x + kKeyQ[0], box.y + kKeyQ[1]);
  await page.keyboard.press('KeyA');
  await menuCommand(page, 'Configuration', 'Read From KB');
  assert.deepEqual(await shownDialog(page), { caption: 'Zarvo', text: 'Save changes to Template : TQ480?' });
  await pressDialogButton(page, 'No');
  await page.waitForFunction(() => document.querySelector('progress') !== null, { timeout: 20000 });
  await commandEnded(page);
  assert.ok((await saveAs(page, downloads)).equals(template), 'the read gave another image');
  // The port was asked once, the chooser shown once: the keyboard picked for the write was used again.
  const standIn = await page.evaluate(() => window.__hidStandIn);
  assert.equal(standIn.chooserShown, 1);
  assert.deepEqual(errors, []);
});

test('a keyboard fault ends the transfer with the desktop\'s message and the template as it was',
     { concurrency: true }, async (t) => {
  const cases = [
    { name: 'a read whose check byte stays wrong', simulator: ['--bad-check', '2'], command: 'Read From KB',
      message: 'Data Read Error, Count=2' },
    { name: 'a write that is never acknowledged', simulator: ['--no-ack', '1'], command: 'Write Into KB',
      message: 'Data Written Error, Count=1' },
    { name: 'the keyboard goes away in the middle of a write', simulator: ['--unplug-after', '1'],
      command: 'Write Into KB', message: withCause('Data Written Error, Count=2', kDeviceLost) },
    { name: 'the keyboard goes away in the middle of a read', simulator: ['--unplug-after', '0'],
      command: 'Read From KB', message: withCause('Data Read Error, Count=1', kDeviceLost) },
  ];
  await Promise.all(cases.map((c) => t.test(c.name, async (t) => {
    const { sim, page, errors, downloads } = await editorWithKeyboard(t, { simulator: c.simulator });
    await menuCommand(page, 'Template', 'Load Default');
    const before = await saveAs(page, downloads);
    const title = await caption(page);
    await menuCommand(page, 'Configuration', c.command);
    await answerPortQuestion(page);
    assert.deepEqual(await shownDialog(page), { caption: 'Zarvo', text: c.message });
    // The message comes while the display is still up, as on the desktop.
    assert.notEqual(await page.$('progress'), null);
    await pressDialogButton(page, 'OK');
    await commandEnded(page);
    assert.equal(await caption(page), title);
    assert.ok((await saveAs(page, downloads)).equals(before), 'the template changed');
    assert.equal(fs.existsSync(sim.memory), false, 'a failed write was saved as complete');
    assert.deepEqual(errors, []);
  })));
});

test('a command that finds no way to the keyboard says why and changes nothing', { concurrency: true },
     async (t) => {
  const cases = [
    { name: 'the chooser closed without a pick', standIn: { chooser: 'none' },
      message: withCause(kNoKeyboard, kChooserClosed), chooser: 2 },
    // Each DOMException WebHID documents for requestDevice: the chooser never shows, as if closed.
    ...['SecurityError', 'NotFoundError', 'NotAllowedError'].map((name) => ({
      name: `the chooser fails with ${name}`, standIn: { chooserError: name },
      message: withCause(kNoKeyboard, kChooserClosed), chooser: 0 })),
    // Each DOMException WebHID documents for open: another tab or program, a permission, Input Monitoring.
    ...['NotAllowedError', 'InvalidStateError', 'NetworkError'].map((name) => ({
      name: `the keyboard refuses to open with ${name}`,
      standIn: { granted: [1], refuseOpen: [1], openError: name },
      message: withCause(kNoKeyboard, kOpenRefused), chooser: 0 })),
    { name: 'Cancel on the port question', port: 'Cancel', chooser: 0 },
    { name: 'PS/2 chosen', port: 'PS/2', message: kPs2InBrowser, chooser: 0 },
  ];
  await Promise.all(cases.map((c) => t.test(c.name, async (t) => {
    const { sim, page, errors, downloads } = await editorWithKeyboard(t, { standIn: c.standIn });
    await menuCommand(page, 'Template', 'Load Default');
    const before = await saveAs(page, downloads);
    // Read, then Write: the question comes again as long as no port has been taken.
    for (const command of ['Read From KB', 'Write Into KB']) {
      await menuCommand(page, 'Configuration', command);
      if (c.port === 'Cancel') {
        await answerPortQuestion(page, 'Cancel');
      } else if (c.port === 'PS/2') {
        await answerPortQuestion(page, 'OK', 'PS/2');
      } else if (command === 'Read From KB') {
        await answerPortQuestion(page);
      }
      if (c.message) {
        assert.deepEqual(await shownDialog(page), { caption: 'Zarvo', text: c.message }, command);
        await pressDialogButton(page, 'OK');
      }
      await commandEnded(page);
    }
    // The second command's chooser came from its own click, with no dialog before it.
    assert.equal(await page.evaluate(() => window.__hidStandIn.chooserShown), c.chooser);
    assert.ok((await saveAs(page, downloads)).equals(before), 'the template changed');
    assert.equal(packageAttempts(sim.counts), 0, 'the simulator was asked for packages');
    assert.deepEqual(errors, []);
  })));
});

// A receiveFeatureReport that never settled held the suspended read, and the page with it, for good. Each call to
// the device has the deadline the desktop's link gives a request: the read ends with the desktop's message.
test('a feature report that never settles ends the read with the desktop\'s message, and the page takes input again',
     async (t) => {
  const { page, errors, downloads } = await editorWithKeyboard(t, { standIn: { unanswered: true } });
  await menuCommand(page, 'Template', 'Load Default');
  const before = await saveAs(page, downloads);
  await menuCommand(page, 'Configuration', 'Read From KB');
  await answerPortQuestion(page);
  await page.waitForSelector('dialog[open]', { timeout: 90000 });
  assert.deepEqual(await shownDialog(page), { caption: 'Zarvo', text: 'Data Read Error, Count=0' });
  await pressDialogButton(page, 'OK');
  await commandEnded(page);
  assert.ok((await saveAs(page, downloads)).equals(before), 'the template changed');
  assert.deepEqual(errors, []);
});

// Chromium takes no lock on the device: a second tab of the site read the keyboard during the first one's write
// and got a mix of old and new packages. One transfer per keyboard across the site's tabs (a Web Lock).
test('a second tab is refused the keyboard while the first one writes it', async (t) => {
  const folder = testFolder(t);
  const sim = await startSimulator(t, folder, []);
  const bridgeUrl = await startBridge(t, sim.socket);
  const tab = async (downloads) => {
    const page = await first.context.newPage();
    await page.setBypassCSP(true);
    await withoutFilePickers(page, downloads);
    await page.evaluateOnNewDocument(installHidStandIn, { bridgeUrl, granted: [], chooser: 'first' });
    await page.goto(suite.url);
    await page.waitForFunction(() => window.zarvoReady !== undefined, { timeout: 20000 });
    return page;
  };
  // Two tabs of one browser profile: they share the site's Web Locks.
  const first = { context: await suite.browser.createBrowserContext() };
  t.after(() => first.context.close());
  const downloads = fs.mkdtempSync(`${folder}/downloads-`);
  const writer = await tab(downloads);
  const reader = await tab(downloads);

  await writer.bringToFront();
  await menuCommand(writer, 'Template', 'Load Default');
  const template = await saveAs(writer, downloads);
  await menuCommand(writer, 'Configuration', 'Write Into KB');
  await answerPortQuestion(writer);
  await writer.waitForFunction(() => (document.querySelector('progress')?.value ?? 0) >= 3, { timeout: 20000 });

  // A tab in the background draws no frames, and the clicks wait for them.
  await reader.bringToFront();
  await menuCommand(reader, 'Configuration', 'Read From KB');
  await answerPortQuestion(reader);
  // The system's message first, then the cause and what to do, as after every failed search.
  const refused = await shownDialog(reader);
  assert.equal(refused.caption, 'Zarvo');
  const [message, cause] = refused.text.split('\n\n');
  assert.equal(message, 'another transfer is running on this keyboard');
  assert.match(cause ?? '', /Wait until that transfer ends/);
  await pressDialogButton(reader, 'OK');
  await commandEnded(reader);

  // The write went on in the background meanwhile, where the browser runs its timers late: more time than a write.
  await writer.bringToFront();
  await writer.waitForFunction(() => !document.getElementById('frame').inert, { timeout: 150000, polling: 100 });
  await commandEnded(writer);
  assert.deepEqual([...fs.readFileSync(sim.memory)], [...template], 'the keyboard holds another image');
  // The keyboard is free again once the write is over.
  await reader.bringToFront();
  await menuCommand(reader, 'Configuration', 'Read From KB');
  await reader.waitForFunction(() => document.querySelector('progress') || document.querySelector('dialog[open]'),
                               { timeout: 20000 });
  assert.equal(await reader.$eval('dialog[open] .body', (b) => b.textContent).catch(() => null), null,
               'the keyboard is still held after the write');
});
