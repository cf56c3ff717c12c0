// A phone for the page's browser test and benchmark: the page served on this machine only
// (scripts/serve-web), Debian's chromium shaped like a phone held sideways (844 x 390 points,
// three pixels a point, touch) with WebGL2 on its software renderer, a finger that taps and
// drags with real touch events, and reads of where a button is drawn and of the game's state
// (frontend/WebProbe.cpp).
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// playwright-core lives in build/web-test/node_modules (scripts/web-test installs it).
const require = createRequire(path.join(path.resolve(process.env.PLAYWRIGHT_HOME || path.join(root, 'build/web-test/node_modules')), 'x.js'));
const { chromium } = require('playwright-core');

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function serve() {
  const server = spawn('python3', [path.join(root, 'scripts/serve-web'), '--port', '0', '--quiet', '--seconds', '900'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (line) => {
      const url = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(line));
      if (url) resolve({ server, url: url[0] });
      else reject(new Error(`serve-web said: ${line}`));
    });
    server.once('exit', (code) => reject(new Error(`serve-web stopped (${code})`)));
  });
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (scripts/web-test installs it)');
}

export async function openPhone() {
  const { server, url } = await serve();
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error' || /STORAGE|OFFLINE|RENDER|WARN/.test(m.text())) console.log(`page: ${m.text()}`);
  });
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });

  const phone = {
    url, page, errors,
    // A finger down and up again, each held for two frames (a slow frame must not take
    // both at once).
    async tap(x, y) {
      await touch('touchStart', [{ x, y, id: 1 }]);
      await phone.nextFrames(2);
      await touch('touchEnd', []);
      await phone.nextFrames(2);
    },
    async nextFrames(n) {
      const until = (await phone.frames()) + n;
      await phone.waitFor(`${n} frames`, async () => (await phone.frames()) >= until, 10);
    },
    // The finger goes down on `from`, moves to `to` in a few steps and stays there for
    // `seconds`, or less if `until` (asked several times a second) says so. `to` may be a
    // function, asked for the point each time (a player steering).
    async drag(from, to, seconds, until = async () => false) {
      await touch('touchStart', [{ ...from, id: 2 }]);
      const end = Date.now() + seconds * 1000;
      const target = typeof to == 'function' ? to : async () => to;
      for (let i = 1; Date.now() < end && !(await until()); i++) {
        const f = Math.min(i / 3, 1);
        const to = await target();
        await touch('touchMove', [{ x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f, id: 2 }]);
        await sleep(i < 3 ? 30 : 150);
      }
      await touch('touchEnd', []);
      await sleep(200);
    },
    probe: (p) => page.evaluate((p) => Module.probeUi(p), p),
    state: () => page.evaluate(() => Module.probeState()),
    frames: () => page.evaluate(() => (typeof Module.framesDrawn == 'function' ? Module.framesDrawn() : 0)),
    async waitFor(what, test, seconds = 30) {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const value = await test().catch(() => undefined);
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await sleep(150);
      }
    },
    // Opens the page (or reloads it) and waits for its first frames; the milliseconds it took.
    async start(address = url + '?seed=1') {
      const started = Date.now();
      if (address === 'reload') await page.reload();
      else await page.goto(address);
      await phone.waitFor('the first frames', async () => (await phone.frames()) > 1, 180);
      return Date.now() - started;
    },
    // Taps the middle of the UI element at `p` once it is shown and still (panels slide in).
    async tapUi(p) {
      let last = null;
      const at = await phone.waitFor(`"${p}" on the screen, still`, async () => {
        const r = await phone.probe(p);
        const still = r && r.active && last && r.x === last.x && r.y === last.y;
        last = r;
        if (!still) await phone.nextFrames(2);
        return still ? r : undefined;
      });
      await phone.tap(at.x, at.y);
    },
    waitScene: (name) => phone.waitFor(`scene ${name}`, async () => (await phone.state()).scene === name),
    async close() {
      await browser.close();
      server.kill();
    },
  };
  return phone;
}
