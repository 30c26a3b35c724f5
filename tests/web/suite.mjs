// What every page test file shares: the site on a port of its own (CTest and node run test files side by side), one
// headless Chromium, a work folder that goes with the file's last test, and the zarvo-cli its results are checked
// against. Kept apart from browser.mjs, which the benches use outside node's test runner.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';

import { freePort, launchBrowser, root, serveSite } from './browser.mjs';

export const cli = process.env.ZARVO_CLI ?? path.join(root, 'build/plain/src/cli/zarvo-cli');

// Filled in before the file's first test: { url, browser, work } (work only with a name for its folder). `pages`
// serves another folder than the site (the link's harness page).
export function pageSuite(workName, { pages } = {}) {
  const suite = { url: '', browser: null, work: '' };
  let server;
  before(async () => {
    server = await serveSite(await freePort(), pages);
    suite.url = server.url;
    suite.browser = await launchBrowser();
    if (workName) suite.work = mkdtempSync(path.join(os.tmpdir(), `zarvo-web-${workName}-`));
  });
  after(async () => {
    await suite.browser?.close();
    server?.stop();
    if (suite.work) rmSync(suite.work, { recursive: true, force: true });
  });
  return suite;
}
