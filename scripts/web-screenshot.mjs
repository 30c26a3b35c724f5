// Saves a screenshot of the served page with headless Chromium: node scripts/web-screenshot.mjs URL FILE
import { launchBrowser, openEditor } from '../tests/web/browser.mjs';

const [url, file] = process.argv.slice(2);
const browser = await launchBrowser();
try {
  const { page, errors } = await openEditor(browser, url);
  await page.screenshot({ path: file });
  if (errors.length > 0) console.error(errors.join('\n'));
} finally {
  await browser.close();
}
