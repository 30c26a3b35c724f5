// Headless Chromium (Debian's) for the page's tests, bench and screenshot, and the site served by the same static
// server as ./run.sh --web, each on a port of its own.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.ZARVO_WEB_SITE ?? path.join(root, 'build/web/site');

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The site as ./run.sh --web serves it (scripts/serve-site.mjs: the brotli or gzip copy where the browser takes it,
// its Content-Security-Policy header); the site, or another folder of pages.
export async function serveSite(port, folder = site) {
  const child = spawn(process.execPath, [path.join(root, 'scripts/serve-site.mjs'), folder, String(port)],
                      { stdio: ['ignore', 'ignore', 'inherit'] });
  for (let i = 0; i < 200; i += 1) {
    if (await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    })) {
      return { url: `http://localhost:${port}/`, stop: () => child.kill('SIGTERM') };
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  child.kill('SIGTERM');
  throw new Error(`http-server did not start on port ${port}`);
}

// `args`: more of Chromium's switches (a test's host resolver rules).
export async function launchBrowser({ args = [] } = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'zarvo-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.ZARVO_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`, '--window-size=1024,700', ...args],
    userDataDir: profile,
    defaultViewport: { width: 1000, height: 640 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page with the editor ready: module instantiated, view painted. Each page is a first visit, in a browser context
// of its own (its own storage); closing the page ends the context.
export async function openEditor(browser, url, { beforeLoad } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const closePage = page.close.bind(page);
  page.close = async () => {
    await closePage();
    await context.close();
  };
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url);
  await page.waitForFunction(() => window.zarvoReady !== undefined, { timeout: 20000 });
  return { page, errors };
}

// The page without the File System Access pickers, as in browsers that lack them: files come through a file input
// and leave as downloads, which land in `downloads`.
export async function withoutFilePickers(page, downloads) {
  await page.evaluateOnNewDocument(() => {
    delete window.showOpenFilePicker;
    delete window.showSaveFilePicker;
  });
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
                                                    browserContextId: page.browserContext().id });
}

// An editor page as openEditor opens it, without the file pickers: what it saves lands in a new folder inside
// `folder`, given back as `downloads`.
export async function openEditorWithDownloads(browser, url, folder, { beforeLoad } = {}) {
  const downloads = mkdtempSync(path.join(folder, 'downloads-'));
  const { page, errors } = await openEditor(browser, url, {
    beforeLoad: async (p) => {
      await withoutFilePickers(p, downloads);
      if (beforeLoad) await beforeLoad(p);
    },
  });
  return { page, errors, downloads };
}

// Runs a menu command as a user does: the menu's title, then the item, both by their labels.
export async function menuCommand(page, menu, item) {
  await page.locator(`::-p-aria([name="${menu}"][role="menuitem"])`).click();
  await page.locator(`::-p-aria([name="${item}"])`).click();
}

// The open dialog's button of that label.
export async function pressDialogButton(page, label) {
  await page.locator(`dialog[open] ::-p-aria([name="${label}"][role="button"])`).click();
}

export async function dialogText(page) {
  await page.waitForSelector('dialog[open]');
  return page.$eval('dialog[open]', (d) => d.innerText);
}

let saves = 0;
// Template > Save As... into the downloads folder, under `name` (a new one each call when none is given), confirmed
// with the dialog's Save button or, with { key: 'Enter' }, from the keyboard; gives the saved bytes.
export async function saveAs(page, downloads, name = `saved-${(saves += 1)}.tpl`, { key } = {}) {
  await menuCommand(page, 'Template', 'Save As...');
  await page.locator('dialog[open] ::-p-aria([name="File name:"])').fill(name);
  if (key) {
    await page.keyboard.press(key);
  } else {
    await pressDialogButton(page, 'Save');
  }
  return waitForFile(downloads, name);
}

// A file that appears in the folder, once it is whole.
export async function waitForFile(folder, name, timeoutMs = 10000) {
  const { existsSync, readFileSync } = await import('node:fs');
  const file = path.join(folder, name);
  for (let waited = 0; waited < timeoutMs; waited += 50) {
    if (existsSync(file)) return readFileSync(file);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${name} was not downloaded into ${folder}`);
}
