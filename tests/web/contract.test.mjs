// The contract between the page and its module (src/web/contract): a page whose contract version is not its
// module's refuses to drive it and says so, and the module reports the version the site's page was built with.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { root, site } from './browser.mjs';
import { loadModule, recordingPage } from './module.mjs';
import { pageSuite } from './suite.mjs';

const suite = pageSuite();
const kMismatch = 'This page and its editor module are of different versions. Reload the page.';

// The one version the bundled page carries.
function pageVersion(script) {
  const versions = script.match(/zc-[0-9a-f]{16}/g) ?? [];
  assert.equal(versions.length, 1, `the page carries ${versions.length} contract versions`);
  return versions[0];
}

test('the module reports the contract version its page was generated with', async () => {
  const module = await loadModule(recordingPage());
  const generated = readFileSync(path.join(root, 'build/web/generated/contract.ts'), 'utf8');
  const version = module.contractVersion();
  assert.match(version, /^zc-[0-9a-f]{16}$/);
  assert.equal(generated.match(/contractVersion = '([^']*)'/)?.[1], version);
  assert.equal(pageVersion(readFileSync(path.join(site, 'zarvo.js'), 'utf8')), version);
});

// The page's script as served, its version replaced by `version` (the page's own: unchanged).
for (const { name, version, refused } of [
  { name: 'the page\'s own version', version: null, refused: false },
  { name: 'another version', version: 'zc-0123456789abcdef', refused: true },
]) {
  test(`a page of ${name}: ${refused ? 'the sentence instead of the editor' : 'the editor'}`, async () => {
    const script = readFileSync(path.join(site, 'zarvo.js'), 'utf8');
    const served = version === null ? script : script.replace(pageVersion(script), version);
    const context = await suite.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (new URL(request.url()).pathname === '/zarvo.js') {
          void request.respond({ status: 200, contentType: 'text/javascript', body: served });
        } else {
          void request.continue();
        }
      });
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      await page.goto(suite.url);
      await page.waitForFunction(() => window.zarvoReady !== undefined || document.getElementById('version-mismatch'),
                                 { timeout: 20000 });
      const shown = await page.evaluate(() => ({
        sentence: document.getElementById('version-mismatch')?.textContent ?? null,
        ready: window.zarvoReady !== undefined,
        view: document.getElementById('view') !== null,
        menus: document.querySelectorAll('#menubar [role="menuitem"]').length,
      }));
      if (refused) {
        assert.deepEqual(shown, { sentence: kMismatch, ready: false, view: false, menus: 0 });
      } else {
        assert.equal(shown.sentence, null);
        assert.equal(shown.ready, true);
        assert.ok(shown.menus > 0);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
