// How long Write Into KB and Read From KB take on the editor's page itself (build/web/site) against the simulator,
// next to the protocol's floor (the pauses the keyboard needs: 16.0 s to write, 12.8 s to read), and the longest gap
// between two frames of the page while the transfer runs. A bench, not a test: the figures depend on the machine.
// A command is timed from the user's last click (the menu item, OK of the port question at the first command, No to
// the unsaved-work question before a read) to the moment the page takes input again. The time the stand-in's feature
// reports take (a WebSocket to the bridge, a Unix socket to the simulator) is shown apart: a real keyboard answers a
// report in one USB control transfer.
//
//   ./scripts/build-web.sh
//   ZARVO_KBSIM=build/plain/src/sim/zarvo-kbsim node bench/web/page-transfer.mjs [ROUNDS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { freePort, launchBrowser, menuCommand, openEditor, pressDialogButton, serveSite } from '../../tests/web/browser.mjs';
import { startBridge, startSimulator, testFolder } from '../../tests/web/hid/browser.mjs';

const { installHidStandIn } = await import('../../tests/web/hid/hid-stand-in.cjs');

const rounds = Number(process.argv[2] || 1);
const floors = { 'Write Into KB': 16000, 'Read From KB': 12800 };
const steps = [];
const session = { after: (step) => steps.push(step) };

async function measure(page, command, first) {
  await page.evaluate(() => {
    const bench = { longest: 0, frames: 0, running: true, lastClick: 0, ended: 0,
                    reportMs: window.__hidStandIn.reportMs };
    window.bench = bench;
    let last = performance.now();
    const frame = (now) => {
      bench.longest = Math.max(bench.longest, now - last);
      bench.frames += 1;
      last = now;
      if (bench.running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    document.addEventListener('click', () => { bench.lastClick = performance.now(); }, { capture: true });
    const frameElement = document.getElementById('frame');
    new MutationObserver(() => {
      if (!frameElement.inert && bench.ended === 0) bench.ended = performance.now();
    }).observe(frameElement, { attributes: true, attributeFilter: ['inert'] });
  });
  await menuCommand(page, 'Configuration', command);
  if (first) {
    await page.waitForSelector('dialog[open] select');
    await pressDialogButton(page, 'OK');
  }
  // A read after a read: the template holds the keyboard's image, unsaved, and Read offers to save it first.
  await page.waitForFunction(() => document.querySelector('progress, dialog[open]') !== null, { timeout: 20000 });
  if (await page.$('dialog[open]') !== null && /Save changes/.test(await page.$eval('dialog[open]', (d) => d.innerText))) {
    await pressDialogButton(page, 'No');
  }
  await page.waitForFunction(() => window.bench.ended > 0 || document.querySelector('dialog[open]') !== null,
                             { timeout: 120000, polling: 200 });
  return page.evaluate(() => {
    const bench = window.bench;
    bench.running = false;
    return { elapsed: bench.ended - bench.lastClick, longest: bench.longest, frames: bench.frames,
             reports: window.__hidStandIn.reportMs - bench.reportMs,
             dialog: document.querySelector('dialog[open]')?.innerText ?? null };
  });
}

let server;
let browser;
try {
  const folder = testFolder(session);
  const sim = await startSimulator(session, folder);
  const bridgeUrl = await startBridge(session, sim.socket);
  server = await serveSite(await freePort());
  browser = await launchBrowser();
  const { page } = await openEditor(browser, server.url, {
    beforeLoad: (p) => p.evaluateOnNewDocument(installHidStandIn, { bridgeUrl, granted: [1] }),
  });
  await menuCommand(page, 'Template', 'Load Default');
  console.log(`load average before: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  let first = true;
  for (let round = 1; round <= rounds; ++round) {
    for (const command of ['Write Into KB', 'Read From KB']) {
      const m = await measure(page, command, first);
      first = false;
      if (m.dialog) throw new Error(`${command} ended with a message: ${m.dialog}`);
      const over = ((m.elapsed / floors[command]) - 1) * 100;
      console.log(`${command.padEnd(13)} round ${round}: ${(m.elapsed / 1000).toFixed(2)} s ` +
                  `(floor ${(floors[command] / 1000).toFixed(1)} s, +${over.toFixed(2)} %), ` +
                  `${m.frames} frames, longest ${m.longest.toFixed(1)} ms; ` +
                  `${(m.reports / 1000).toFixed(2)} s waiting for the stand-in's feature reports, the rest ` +
                  `+${(((m.elapsed - m.reports) / floors[command] - 1) * 100).toFixed(2)} % over the floor`);
    }
  }
  console.log(`load average after: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  if (!fs.existsSync(sim.memory)) throw new Error('the simulator saved nothing');
} finally {
  await browser?.close();
  server?.stop();
  for (const step of steps.reverse()) await step();
}
