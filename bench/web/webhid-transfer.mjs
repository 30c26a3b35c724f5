// How long a write and a read take through the browser's HID backend against the simulator, next to the protocol's
// floor (the pauses the keyboard needs: 16.0 s to write, 12.8 s to read), and the longest gap between two frames of
// the page while a transfer runs. A bench, not a test: the figures depend on the machine. The time the stand-in's
// feature reports take (a WebSocket to the bridge, a Unix socket to the simulator) is shown apart: a real keyboard
// answers a report in one USB control transfer.
//
//   ZARVO_KBSIM=build/plain/src/sim/zarvo-kbsim ZARVO_HARNESS_DIR=build/web/tests/web/hid \
//     node bench/web/webhid-transfer.mjs [ROUNDS]
import { freePort, launchBrowser, serveSite } from '../../tests/web/browser.mjs';
import { openPage, startBridge, startSimulator, testFolder } from '../../tests/web/hid/browser.mjs';

const rounds = Number(process.argv[2] || 1);
const floors = { '#write': 16000, '#read': 12800 };
const steps = [];
const session = { after: (step) => steps.push(step) };

async function measure(page, button) {
  await page.evaluate(() => {
    // Frames are counted from the click to the transfer's end.
    const bench = { longest: 0, frames: 0, running: true, reportMs: window.__hidStandIn.reportMs };
    window.bench = bench;
    let last = performance.now();
    const frame = (now) => {
      bench.longest = Math.max(bench.longest, now - last);
      bench.frames += 1;
      last = now;
      if (bench.running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    window.harness.image = new Uint8Array(2048).map((_, i) => (i * 13) & 0xff);
  });
  const start = await page.evaluate(() => performance.now());
  await page.click(button);
  return page.evaluate(async (begun) => {
    const result = await window.harness.done;
    const elapsed = performance.now() - begun;
    window.bench.running = false;
    return { status: result.status, elapsed, longest: window.bench.longest, frames: window.bench.frames,
             reports: window.__hidStandIn.reportMs - window.bench.reportMs };
  }, start);
}

let server;
let browser;
try {
  const folder = testFolder(session);
  const sim = await startSimulator(session, folder);
  const bridgeUrl = await startBridge(session, sim.socket);
  server = await serveSite(await freePort(), process.env.ZARVO_HARNESS_DIR);
  browser = await launchBrowser();
  const page = await openPage(session, browser, server.url, { bridgeUrl, granted: [1] });
  await page.evaluate(() => window.harness.ready);
  for (let round = 1; round <= rounds; ++round) {
    for (const button of ['#write', '#read']) {
      const m = await measure(page, button);
      const over = ((m.elapsed / floors[button]) - 1) * 100;
      console.log(`${button.slice(1).padEnd(5)} round ${round}: ${(m.elapsed / 1000).toFixed(2)} s ` +
                  `(floor ${(floors[button] / 1000).toFixed(1)} s, +${over.toFixed(2)} %), status ${m.status}, ` +
                  `${m.frames} frames, longest ${m.longest.toFixed(1)} ms; ` +
                  `${(m.reports / 1000).toFixed(2)} s waiting for the stand-in's feature reports`);
    }
  }
} finally {
  for (const step of steps.reverse()) await step();
  await browser?.close();
  server?.stop();
}
