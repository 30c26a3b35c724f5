// The page's WebAssembly module under node, as the page loads it (the ES6 build of the site, build/web/site): the
// build is for the web and node, but as an ES6 module it still asks node's CommonJS names (require, __dirname),
// and it would fetch the .wasm with node's fetch, which takes no file paths. Both are given for the load alone.
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { site } from './browser.mjs';

let loading = Promise.resolve();

// A module instance of its own, with `page` as the page's callbacks (canvas, repaint, ask).
export function loadModule(page) {
  const load = loading.then(async () => {
    const saved = { fetch: globalThis.fetch, require: globalThis.require, dirname: globalThis.__dirname };
    globalThis.fetch = undefined;
    globalThis.require = createRequire(path.join(site, 'zarvo-web.js'));
    globalThis.__dirname = site;
    try {
      const factory = (await import(pathToFileURL(path.join(site, 'zarvo-web.js')).href)).default;
      return await factory({ zarvoPage: page, locateFile: (name) => path.join(site, name) });
    } finally {
      globalThis.fetch = saved.fetch;
      globalThis.require = saved.require;
      globalThis.__dirname = saved.dirname;
    }
  });
  loading = load.catch(() => undefined);
  return load;
}

// The page's callbacks with a canvas that records what is drawn and questions answered from a script: each
// answer is a function of the question's kind and details, taken in order; a question beyond the script fails.
export function recordingPage(answers = []) {
  const page = {
    drawn: [],
    repaints: [],
    asked: [],
    canvas: {
      rectangle: (left, top, right, bottom, fill, border, width) =>
        page.drawn.push({ op: 'rectangle', left, top, right, bottom, fill, border, width }),
      line: (x1, y1, x2, y2, colour, width) => page.drawn.push({ op: 'line', x1, y1, x2, y2, colour, width }),
      text: (x, y, glyphs, colour, background, progress) =>
        page.drawn.push({ op: 'text', x, y, glyphs, colour, background, progress }),
      polygon: (...args) => page.drawn.push({ op: 'polygon', args }),
      ellipse: (...args) => page.drawn.push({ op: 'ellipse', args }),
    },
    repaint: (area) => page.repaints.push(area),
    ask: async (kind, details) => {
      page.asked.push({ kind, details });
      const answer = answers.shift();
      if (!answer) throw new Error(`unexpected question ${kind}: ${JSON.stringify(details)}`);
      return answer(kind, details);
    },
  };
  return page;
}

// The calls the page makes through ccall, which may wait for a dialog.
export const run = (module, id) => module.ccall('zarvo_command', null, ['number'], [id], { async: true });
export const start = (module) => module.ccall('zarvo_start', null, [], [], { async: true });
export const click = (module, x, y) => module.ccall('zarvo_click', null, ['number', 'number'], [x, y], { async: true });
export const key = (module, code, { release = false, modifiers = 0, text = '' } = {}) =>
  module.ccall('zarvo_key', 'number', ['string', 'number', 'number', 'number', 'number', 'string'],
               [code, release ? 1 : 0, 0, modifiers, -1, text], { async: true });

// The command of a menu item, by the menu's and the item's labels.
export function commandId(tables, menu, item) {
  const plain = (label) => label.split('\t')[0].replaceAll('&', '');
  const found = tables.menus.find((m) => plain(m.title) === menu)?.items.find((i) => plain(i.label) === item);
  if (!found) throw new Error(`no item ${item} in ${menu}`);
  return found.id;
}
