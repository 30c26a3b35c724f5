// Serves a built site (build/web/site, or a folder of test pages) on 127.0.0.1 with http-server: the brotli or gzip
// copy where the browser takes it, nothing cached, no folder ever listed, and the page's Content-Security-Policy as a
// header: the one its index.html carries in a <meta>, with frame-ancestors 'none', which only a header can give (no
// other site may frame the editor and lead its clicks).
//   node scripts/serve-site.mjs FOLDER PORT
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const httpServer = require(path.join(root, 'node_modules/http-server'));

export function sitePolicy(folder) {
  let page = '';
  try {
    page = readFileSync(path.join(folder, 'index.html'), 'utf8');
  } catch {
    // a folder without a page of its own
  }
  const meta = page.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
  return [meta ? meta[1] : '', "frame-ancestors 'none'"].filter(Boolean).join('; ');
}

const [folder, port] = process.argv.slice(2);
if (!folder || !port) {
  console.error('usage: node scripts/serve-site.mjs FOLDER PORT');
  process.exit(2);
}
const server = httpServer.createServer({
  root: folder, showDir: 'false', gzip: true, brotli: true, cache: -1,
  headers: {
    'Content-Security-Policy': sitePolicy(folder),
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'no-referrer',
  },
});
server.listen(Number(port), '127.0.0.1');
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
