// The page hardened as it is served (scripts/serve-site.mjs, which ./run.sh --web runs): a Content-Security-Policy
// that lets in the site's own files and WebAssembly's compilation and nothing else (no eval, no inline script, no
// other origin), frame-ancestors 'none' as a header, no folder listed. The page keeps working under it: not one
// violation while it starts, draws and runs a few commands.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { menuCommand, openEditor, pressDialogButton, root } from './browser.mjs';
import { pageSuite } from './suite.mjs';

const suite = pageSuite();

// The policy's directives by name.
function directives(policy) {
  return new Map(policy.split(';').map((d) => d.trim().split(/\s+/)).filter((d) => d[0]).map((d) => [d[0], d.slice(1)]));
}

test('the server sends the page\'s policy with frame-ancestors \'none\' and lists no folder', async () => {
  const response = await fetch(suite.url);
  assert.equal(response.status, 200);
  const policy = directives(response.headers.get('content-security-policy') ?? '');
  assert.deepEqual(policy.get('frame-ancestors'), ["'none'"]);
  assert.deepEqual(policy.get('default-src'), ["'none'"]);
  assert.deepEqual(policy.get('script-src'), ["'self'", "'wasm-unsafe-eval'"]);
  assert.deepEqual(policy.get('connect-src'), ["'self'"]);
  assert.deepEqual(policy.get('base-uri'), ["'none'"]);
  assert.equal(response.headers.get('x-content-type-options'), 'nosniff');
  // The same policy in the page itself, for a server that sends no header.
  const page = await response.text();
  const meta = page.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
  assert.ok(meta, 'the page carries no policy of its own');
  assert.deepEqual([...directives(meta[1]).keys()].sort(), [...policy.keys()].filter((k) => k !== 'frame-ancestors').sort());

  for (const folder of ['fonts/', 'templates/']) {
    const listing = await fetch(new URL(folder, suite.url));
    assert.notEqual(listing.status, 200, `${folder} is listed`);
    assert.doesNotMatch(await listing.text(), /woff2|\.txt/, `${folder} is listed`);
  }
});

test('the module makes no code at run time: the page needs no \'unsafe-eval\'', () => {
  const module = readFileSync(path.join(root, 'build/web/site/zarvo-web.js'), 'utf8');
  assert.doesNotMatch(module, /new Function|new_\(Function|\beval\(/);
});

test('the page starts, draws and runs its commands under the policy without one violation', async () => {
  const { page, errors } = await openEditor(suite.browser, suite.url, {
    beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation',
                                (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
    }),
  });
  await menuCommand(page, 'Template', 'Load Default');
  await menuCommand(page, 'Help', 'About Zarvo...');
  await page.waitForSelector('dialog[open]');
  await pressDialogButton(page, 'OK');
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));
  assert.deepEqual(await page.evaluate(() => window.violations), []);
  assert.deepEqual(errors, []);
  await page.close();
});
