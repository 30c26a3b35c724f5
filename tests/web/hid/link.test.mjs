// The browser's HID backend and clock, run by the link's own Read and Write in headless Chromium, against the
// simulator through the stand-in for navigator.hid.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pageSuite } from '../suite.mjs';
import { openPage, packageAttempts, startBridge, startSimulator, testFolder } from './browser.mjs';

// The harness page, served and opened in one browser for the whole file.
const suite = pageSuite(undefined, { pages: process.env.ZARVO_HARNESS_DIR });
const kImageSize = 2048;
// TransferStatus, and -1 for "no keyboard found" before any transfer.
const Status = { NoKeyboard: -1, Completed: 0, PackageFailed: 6 };
const kNoKeyboard = 'There is no TQ series keyboard connected!';

// An image no blank keyboard holds: every byte differs from its neighbours and from the package's position.
function patternImage(offset) {
  return Array.from({ length: kImageSize }, (_, i) => (i * 7 + offset + (i >> 5)) & 0xff);
}

async function bench(t, { simulator = [], standIn = {} } = {}) {
  const folder = testFolder(t);
  const sim = await startSimulator(t, folder, simulator);
  const bridgeUrl = await startBridge(t, sim.socket);
  const page = await openPage(t, suite.browser, suite.url, { bridgeUrl, granted: [], chooser: 'first', ...standIn });
  await page.evaluate(() => window.harness.ready);
  return { folder, sim, page };
}

// Clicks the command's button (a real click: the chooser wants the user's gesture) and waits for its end.
async function run(page, button, image) {
  await page.evaluate((bytes) => { window.harness.image = bytes ? new Uint8Array(bytes) : null; }, image ?? null);
  await page.click(button);
  return page.evaluate(() => window.harness.done);
}

const messages = (events) => events.filter(([kind]) => kind === 'message').map(([, text]) => text);
const packages = (events) => events.filter(([kind]) => kind === 'package').map(([, n]) => Number(n));
const every = Array.from({ length: 64 }, (_, n) => n);

test('a write and its read-back carry the image byte for byte; the keyboard chosen once is used again', async (t) => {
  const { sim, page } = await bench(t);
  const image = patternImage(3);

  const written = await run(page, '#write', image);
  assert.equal(written.status, Status.Completed, JSON.stringify(written.events));
  assert.deepEqual(messages(written.events), []);
  assert.deepEqual(packages(written.events), every);
  assert.deepEqual([...fs.readFileSync(sim.memory)], image);

  const read = await run(page, '#read');
  assert.equal(read.status, Status.Completed, JSON.stringify(read.events));
  assert.deepEqual(read.image, image);
  assert.ok(packageAttempts(sim.counts) >= 128, 'the simulator counted fewer packages than went through');
  // The chooser came up for the first command only: then the site had one attached keyboard it may use.
  const standIn = await page.evaluate(() => window.__hidStandIn);
  assert.equal(standIn.chooserShown, 1);
  assert.deepEqual(page.pageErrors, []);
});

test('a read takes the report without its ID as well as with it', async (t) => {
  const folder = testFolder(t);
  const image = patternImage(11);
  fs.writeFileSync(path.join(folder, 'start.bin'), Buffer.from(image));
  const { page } = await bench(t, { simulator: ['--image', path.join(folder, 'start.bin')],
                                    standIn: { granted: [1], reportForm: 8 } });
  const read = await run(page, '#read');
  assert.equal(read.status, Status.Completed, JSON.stringify(read.events));
  assert.deepEqual(read.image, image);
  assert.equal(await page.evaluate(() => window.__hidStandIn.chooserShown), 0);
});

test('with no keyboard to use, nothing reaches the simulator', async (t) => {
  const cases = [
    { name: 'the chooser closed without a pick', standIn: { chooser: 'none' }, chooser: 1 },
    { name: 'the keyboard refuses to open', standIn: { granted: [1], refuseOpen: [1] }, chooser: 0 },
    { name: 'several keyboards the site may use, none picked', simulator: ['--usb-devices', '2'],
      standIn: { granted: [1, 2], chooser: 'none' }, chooser: 1 },
  ];
  for (const c of cases) {
    await t.test(c.name, async (t) => {
      const { sim, page } = await bench(t, { simulator: c.simulator, standIn: c.standIn });
      for (const button of ['#read', '#write']) {
        const result = await run(page, button, patternImage(5));
        assert.equal(result.status, Status.NoKeyboard, `${button}: ${JSON.stringify(result.events)}`);
        assert.deepEqual(result.events, [], button);
      }
      assert.equal(await page.evaluate(() => window.__hidStandIn.chooserShown), 2 * c.chooser);
      assert.equal(packageAttempts(sim.counts), 0, 'the simulator was asked for packages');
      assert.equal(fs.existsSync(sim.memory), false);
    });
  }
});

test('faults of the keyboard end the transfer with the desktop\'s messages', async (t) => {
  const cases = [
    { name: 'a read whose check byte stays wrong', simulator: ['--bad-check', '2'], button: '#read',
      message: 'Data Read Error, Count=2', done: [0, 1] },
    { name: 'a write that is never acknowledged', simulator: ['--no-ack', '1'], button: '#write',
      message: 'Data Written Error, Count=1', done: [0] },
    { name: 'the keyboard goes away in the middle', simulator: ['--unplug-after', '2'], button: '#write',
      message: 'Data Written Error, Count=3', done: [0, 1, 2] },
  ];
  for (const c of cases) {
    await t.test(c.name, async (t) => {
      const { sim, page } = await bench(t, { simulator: c.simulator, standIn: { granted: [1] } });
      const result = await run(page, c.button, patternImage(9));
      assert.equal(result.status, Status.PackageFailed, JSON.stringify(result.events));
      assert.deepEqual(messages(result.events), [c.message]);
      assert.deepEqual(packages(result.events), c.done);
      assert.equal(fs.existsSync(sim.memory), false, 'a failed write was saved as complete');
    });
  }
});

test('a pause waits in real time and leaves the page running', async (t) => {
  const page = await openPage(t, suite.browser, suite.url, { bridgeUrl: 'ws://127.0.0.1:9', granted: [] });
  await page.evaluate(() => window.harness.ready);
  await page.click('#sleep');
  const { slept, ticks } = await page.evaluate(() => window.harness.done);
  assert.ok(slept >= 300 && slept < 2000, `slept ${slept} ms`);
  // A 20 ms timer kept firing while the call waited: the thread was not blocked.
  assert.ok(ticks >= 5, `${ticks} timer ticks during the pause`);
});
