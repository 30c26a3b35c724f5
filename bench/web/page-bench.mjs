// The browser editor's speed and size, measured in headless Chromium against the site served compressed from
// localhost (build/web/site, made by scripts/build-web.sh): page ready (module instantiated, view painted) over a
// few fresh loads, everything the page loads as sent, and a full repaint of the view over 100 repaints.
//   node bench/web/page-bench.mjs
import { freePort, launchBrowser, openEditor, serveSite } from '../../tests/web/browser.mjs';

const loads = 5;
const server = await serveSite(await freePort());
const browser = await launchBrowser();
try {
  const ready = [];
  let sent = 0;
  let requests = 0;
  for (let i = 0; i < loads; i += 1) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', { cacheDisabled: true });
    let bytes = 0;
    let count = 0;
    session.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; count += 1; });
    await page.goto(server.url);
    await page.waitForFunction(() => window.zarvoReady !== undefined);
    ready.push(await page.evaluate(() => window.zarvoReady.readyMs));
    await new Promise((r) => setTimeout(r, 200));
    sent = bytes;
    requests = count;
    if (i === loads - 1) {
      await page.evaluate(() => window.zarvoReady.repaintAll(10));
      const repaint = await page.evaluate(() => window.zarvoReady.repaintAll(100));
      console.log(`full repaint: ${repaint.toFixed(3)} ms (mean of 100)`);
    }
    await context.close();
  }
  ready.sort((a, b) => a - b);
  console.log(`page ready: median ${ready[Math.floor(loads / 2)].toFixed(0)} ms, best ${ready[0].toFixed(0)} ms, ` +
              `worst ${ready[loads - 1].toFixed(0)} ms (${loads} loads, cache off; from the navigation's start)`);
  console.log(`sent: ${(sent / 1024).toFixed(1)} KiB in ${requests} responses (compressed, headers included)`);
} finally {
  await browser.close();
  server.stop();
}
