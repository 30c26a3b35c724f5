// The fixtures of the browser tests: the simulator, the bridge to it, a page server and headless Chromium with the
// stand-in for navigator.hid. Everything a test writes lives in its own folder; every server listens on a free port
// of its own, so CTest can run two browser tests at once.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const { installHidStandIn } = await import(path.join(here, 'hid-stand-in.cjs'));

// What a test started is ended when it ends, last first: the browser before the folder it writes in, the bridge
// before the simulator. A step that fails does not keep the others from running.
const cleanups = new WeakMap();
function atEnd(t, step) {
  if (!cleanups.has(t)) {
    const steps = [];
    cleanups.set(t, steps);
    t.after(async () => {
      for (const next of steps.reverse()) {
        try {
          await next();
        } catch (error) {
          process.stderr.write(`cleanup: ${error.message}\n`);
        }
      }
    });
  }
  cleanups.get(t).push(step);
}

export function testFolder(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvo-webhid-'));
  atEnd(t, () => fs.rmSync(folder, { recursive: true, force: true, maxRetries: 3 }));
  return folder;
}

// Starts a child and resolves once a line of its output matches `ready`; it is ended when the test ends.
function startProcess(t, command, args, ready, stream) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  atEnd(t, () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.on('exit', resolve);
    child.kill('SIGTERM');
  }));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${command} did not start:\n${output}`)), 10000);
    child[stream].on('data', (chunk) => {
      output += chunk;
      const match = output.match(ready);
      if (match) {
        clearTimeout(timer);
        resolve({ child, match });
      }
    });
    child.on('exit', (code) => reject(new Error(`${command} ended (${code}):\n${output}`)));
  });
}

// zarvo-kbsim on a socket in `folder`, its memory saved to `folder`/memory.bin after each write and its counts kept
// in `folder`/counts.
export async function startSimulator(t, folder, args = []) {
  const kbsim = process.env.ZARVO_KBSIM;
  if (!kbsim || !fs.existsSync(kbsim)) throw new Error(`ZARVO_KBSIM names no simulator: ${kbsim}`);
  const socket = path.join(folder, 'hid.sock');
  const memory = path.join(folder, 'memory.bin');
  const counts = path.join(folder, 'counts');
  await startProcess(t, kbsim, ['--hid', socket, '--save', memory, '--counts', counts, ...args], /ready/, 'stderr');
  return { socket, memory, counts };
}

export async function startBridge(t, socket) {
  const { match } = await startProcess(t, process.execPath, [path.join(here, 'bridge.mjs'), socket],
                                       /bridge listening (\d+)/, 'stdout');
  return `ws://127.0.0.1:${match[1]}`;
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// The harness page's files on http://localhost:PORT (localhost is a secure context, as WebHID wants).
export function servePage(t, folder) {
  const server = http.createServer((request, response) => {
    const name = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = path.join(folder, name || 'index.html');
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  atEnd(t, () => new Promise((resolve) => server.close(resolve)));
  server.on('connection', (socket) => atEnd(t, () => socket.destroy()));
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(`http://localhost:${server.address().port}/`)));
}

export async function startBrowser(t, folder) {
  const browser = await puppeteer.launch({
    executablePath: process.env.ZARVO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(folder, 'chromium')}`],
  });
  atEnd(t, () => browser.close());
  return browser;
}

// A page of `browser` at `url` with the stand-in for navigator.hid in it from the start.
export async function openPage(browser, url, standIn) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.evaluateOnNewDocument(installHidStandIn, standIn);
  await page.goto(url);
  page.pageErrors = errors;
  return page;
}
