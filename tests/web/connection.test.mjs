// When the page cannot reach a keyboard it says why and what to do, as the desktop does: a page served over plain
// HTTP from a host name (Chromium's host resolver maps the name to this machine), a browser without navigator.hid,
// and the Help entry with the browser's causes. The refused opens and the closed chooser are in transfer.test.mjs.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, menuCommand, openEditor, pressDialogButton } from './browser.mjs';
import { pageSuite } from './suite.mjs';

const kNoKeyboard = 'There is no TQ series keyboard connected!';
const kNotSecure = 'The page is served over plain HTTP, and browsers give the keyboard link (WebHID) and the file ' +
  'pickers only to pages served over HTTPS or from localhost. Open the page over HTTPS, or from localhost on the ' +
  'machine that serves it.';
const kNoWebHid = 'This browser has no WebHID, the interface through which a page reaches a USB keyboard. Use a ' +
  'desktop browser that has WebHID (Chrome, Edge or Opera), or the desktop editor.';

const suite = pageSuite();
let named = null;
before(async () => {
  named = await launchBrowser({ args: ['--host-resolver-rules=MAP zarvo.test 127.0.0.1'] });
});
after(async () => {
  await named?.close();
});

// The open message box: its caption and its paragraphs, one per line, as the page lays them out.
async function shownMessage(page) {
  await page.waitForSelector('dialog[open]');
  return page.$eval('dialog[open]', (d) => ({
    caption: d.querySelector('.caption').textContent,
    text: [...d.querySelectorAll('.body p')].map((p) => p.textContent).join('\n'),
  }));
}

// Read From KB with USB chosen at the port question, up to its message.
async function readOverUsb(page) {
  await menuCommand(page, 'Configuration', 'Read From KB');
  await page.waitForSelector('dialog[open] select');
  await pressDialogButton(page, 'OK');
  return shownMessage(page);
}

test('served over plain HTTP under a host name, the page says it needs HTTPS or localhost', async () => {
  const url = suite.url.replace('localhost', 'zarvo.test');
  assert.notEqual(url, suite.url);
  const { page } = await openEditor(named, url);
  assert.equal(await page.evaluate(() => window.isSecureContext), false);
  assert.equal(await page.evaluate(() => 'hid' in navigator), false);
  // Not "use Chrome": the browser is Chrome; the page's address is what lacks.
  assert.equal(await page.$eval('[role="note"]', (e) => e.textContent), kNotSecure);
  assert.deepEqual(await readOverUsb(page), { caption: 'Zarvo', text: `${kNoKeyboard}\n\n${kNotSecure}` });
  await pressDialogButton(page, 'OK');
  await page.close();
});

test('in a browser without WebHID the no-keyboard message names the browser\'s lack', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url, {
    beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      delete Navigator.prototype.hid;
    }),
  });
  assert.equal(await page.evaluate(() => window.isSecureContext), true);
  assert.deepEqual(await readOverUsb(page), { caption: 'Zarvo', text: `${kNoKeyboard}\n\n${kNoWebHid}` });
  await pressDialogButton(page, 'OK');
  assert.deepEqual(errors, []);
  await page.close();
});

test('Help > Keyboard connection lists the browser\'s causes with their fixes', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url);
  await menuCommand(page, 'Help', 'Keyboard connection');
  const shown = await shownMessage(page);
  assert.equal(shown.caption, 'Keyboard connection');
  for (const row of [`Page not in a secure context: ${kNotSecure}`, `No WebHID in this browser: ${kNoWebHid}`,
                     'Chooser closed: ', 'Device refused to open: ', 'Device lost during a transfer: ',
                     'No keyboard present: ']) {
    assert.ok(shown.text.includes(row), `${row} is missing from:\n${shown.text}`);
  }
  // The desktop's own causes are the desktop's Help.
  assert.ok(!shown.text.includes('Held by another program'), shown.text);
  await pressDialogButton(page, 'OK');
  assert.deepEqual(errors, []);
  await page.close();
});
