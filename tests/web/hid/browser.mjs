// The keyboard's side of the browser tests: the simulator and the WebSocket bridge to it, each test's own folder,
// and pages with the stand-in for navigator.hid. The page server and headless Chromium are the page tests' shared
// ones (../suite.mjs). Everything a test writes lives in its own folder; every server listens on a free port of its
// own, so CTest can run two browser tests at once.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { installHidStandIn } = await import(path.join(here, 'hid-stand-in.cjs'));

// What a test started is ended when it ends, last first: the page before the bridge it talks to, the bridge before
// the simulator, all of them before the folder they write in. A step that fails does not keep the others from running.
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

// The package read and write attempts the simulator counted in its counts file, all its keyboards together.
export function packageAttempts(counts) {
  const text = fs.readFileSync(counts, 'utf8');
  const numbers = [...text.matchAll(/(\d+) package read attempts, (\d+) package write attempts/g)];
  assert.ok(numbers.length > 0, text);
  return numbers.reduce((sum, m) => sum + Number(m[1]) + Number(m[2]), 0);
}

// A page of `browser` at `url` with the stand-in for navigator.hid in it from the start, in a browser context of
// its own (a first visit: no keyboard granted before), closed when the test ends.
export async function openPage(t, browser, url, standIn) {
  const context = await browser.createBrowserContext();
  atEnd(t, () => context.close());
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.evaluateOnNewDocument(installHidStandIn, standIn);
  await page.goto(url);
  page.pageErrors = errors;
  return page;
}
