// The browser test of the web page: Debian's chromium, shaped like a phone held sideways
// (844 x 390 points, three pixels a point, touch), plays the page as a player would. It steers
// with touches only (taps on buttons, drags on the on-screen stick); it reads where a button
// is drawn and the game's state back from the page (frontend/WebProbe.cpp).
//
// The walk: the menu, "Gioca", Bisaccia, its introductions; the movement stick, dragged east,
// north and west along the walls of the maze `--seed 1` makes (see tests/scripts/player_walk.cst),
// to the letter pad S, whose question is answered with a tap; a save from the options; English
// chosen there; a reload finds the save and the language again; the browser's back leaves the
// dungeon; the page starts again offline; held upright, it asks to turn the phone. Each screen is checked for a drawn
// frame and kept in the shots folder (first argument, default build/web-test/shots).
//
// Usage: node tests/web/page-test.mjs [SHOTS_DIR]; the page must be built (scripts/web).
import fs from 'node:fs';
import path from 'node:path';
import { openPhone, root, sleep } from './phone.mjs';

const shots = path.resolve(process.argv[2] || path.join(root, 'build/web-test/shots'));
fs.mkdirSync(shots, { recursive: true });

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  return ok;
}

const phone = await openPhone();
const { page, url, probe, state, tapUi, waitFor, waitScene } = phone;

// A frame is drawn when the screenshot holds many colours, not one flat fill.
async function shoot(name) {
  // At one pixel a point: the page draws its frames so on a software renderer.
  const file = path.join(shots, `${name}.jpg`);
  const png = await page.screenshot({ path: file, type: 'jpeg', quality: 80, scale: 'css' });
  const colours = await page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/jpeg;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = 96;
    c.height = 48;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0, 96, 48);
    const d = g.getImageData(0, 0, 96, 48).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) * 256 + (d[i + 1] >> 4) * 16 + (d[i + 2] >> 4));
    return seen.size;
  }, png.toString('base64'));
  check(colours > 12, `${name}: a drawn frame (${colours} colours)`);
}

try {
  // ---- the menu ----
  console.log(`first frames after ${await phone.start()} ms`);
  await sleep(800);
  const quit = await probe('Canvas/Panel/Quit');
  check(!quit || !quit.active, '"Esci" is not on the web menu');
  await shoot('menu');

  // ---- the castle choice and the dungeon ----
  await tapUi('Canvas/Panel/Dismiis');
  await waitScene('Home');
  await tapUi('Canvas/Panel/Button'); // Bisaccia
  await waitScene('Labirinto');
  await tapUi('Canvas Intro/Panel/Button');
  await tapUi('Canvas/Introduzione/Button');
  await sleep(500);
  const stick = await probe('Canvas/MobileJoystick');
  const body = async () => (await state()).objects.find((o) => o.name === 'FPSController').position;
  const start = await body();
  // The finger steers the body to each point of the way (x, z in metres; up on the stick is
  // where the body faces, down the longest open way out of its first cell), as a player
  // looking where they go: east along the first row, north into the second, west along it
  // onto the pad S. It stops near the point, or when a pad's question takes the stick.
  const yaw = ((await state()).state['FirstPersonController.yaw'] * Math.PI) / 180;
  const onStick = (dx, dz) => ({
    right: dx * Math.cos(yaw) - dz * Math.sin(yaw),
    forward: dx * Math.sin(yaw) + dz * Math.cos(yaw),
  });
  const way = [[20.8, 0.4], [20.8, 5.2], [5.2, 5.2]];
  let arrived = false;
  let shot = false;
  for (const [x, z] of way) {
    let at = await body();
    await phone.drag(stick, async () => {
      const d = Math.hypot(x - at[0], z - at[2]) || 1;
      const pull = onStick(x - at[0], z - at[2]);
      return { x: stick.x + (60 * pull.right) / d, y: stick.y - (60 * pull.forward) / d };
    }, 40, async () => {
      const s = await state();
      at = s.objects.find((o) => o.name === 'FPSController').position;
      if (process.env.WEB_TEST_TRACE) console.log(`  ${s.time.toFixed(2)} s: ${at}`);
      arrived = s.state['MobileJoystick.suspended'] === true;
      if (x === 5.2 && at[0] < 17 && !shot) {
        shot = true;
        await shoot('dungeon'); // the stick pushed, the corridor ahead
      }
      return arrived || Math.hypot(x - at[0], z - at[2]) < 0.6;
    });
    if (arrived) break;
  }
  const end = await body();
  check(Math.hypot(end[0] - 5.2, end[2] - 5.2) < 2, `the stick walked the player to the pad (${start} -> ${end})`);
  const question = await waitFor('the pad\'s question', async () => {
    const r = await probe('Canvas/Panel');
    return r && r.active;
  }, 10).catch(() => false);
  if (check(question, 'walking onto the pad opens its question')) {
    await sleep(700);
    await shoot('question');
    const hearts = (await state()).state['ClickRisposta.vite'];
    const letters = (await state()).state['ParserXML.appoggio'];
    await tapUi('Canvas/Panel/Risposta 1');
    await sleep(3500);
    const after = (await state()).state;
    check(after['ClickRisposta.vite'] !== hearts || after['ParserXML.appoggio'] !== letters,
      `the tapped answer was judged (hearts ${hearts} -> ${after['ClickRisposta.vite']}, letters ${letters} -> ${after['ParserXML.appoggio']})`);
  }

  // ---- a save, then English, from the options ----
  await tapUi('Canvas/Gear');
  await sleep(600);
  const saved = await page.evaluate(() => Module.dataSaved);
  await tapUi('Canvas/Option/Save');
  await waitFor('the save copied to the browser\'s storage', () => page.evaluate((n) => Module.dataSaved > n, saved), 10);
  const timer = (await state()).state['MazeSpawner.Timer'];
  await tapUi('Canvas/Option/Back');
  await waitScene('Home');
  await tapUi('Canvas/Gear');
  await sleep(600);
  await tapUi('Canvas/Option/Button (2)'); // the language
  await waitFor('English', async () => (await state()).prefs.strings.Lingua === 'EN', 10);
  await tapUi('Canvas/Option/Button');
  await sleep(1000);

  // ---- a reload: the language and the save are still there ----
  await phone.start('reload');
  const language = (await state()).prefs.strings.Lingua;
  check(language === 'EN', `the language is English after a reload (${language})`);
  const files = await page.evaluate(() => FS.readdir('/data'));
  check(files.includes('bisacciaIT.dat'), `the Italian save of Bisaccia is kept (${files.join(' ')})`);
  // Back in Italian, Bisaccia resumes from the save.
  await tapUi('Canvas/Panel/Dismiis');
  await waitScene('Home');
  await tapUi('Canvas/Gear');
  await sleep(600);
  await tapUi('Canvas/Option/Button (2)');
  await waitFor('Italian', async () => (await state()).prefs.strings.Lingua === 'IT', 10);
  await tapUi('Canvas/Option/Button');
  await sleep(600);
  await tapUi('Canvas/Panel/Button');
  await waitScene('Labirinto');
  const resumed = (await state()).state['MazeSpawner.Timer'];
  check(Math.abs(resumed - timer) < 0.01, `Bisaccia resumes from the save (clock ${resumed}, saved at ${timer})`);

  // ---- the browser's back is the game's back ----
  await page.goBack();
  const back = await waitScene('Home').then(() => true, () => false);
  check(back && page.url().startsWith(url), 'the browser\'s back leaves the dungeon for "Home" and stays on the page');

  // ---- offline: the service worker serves the page it stored on the first visit ----
  await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 });
  await page.context().setOffline(true);
  const offline = await phone.start('reload').then(() => true, () => false);
  await page.context().setOffline(false);
  check(offline, 'the page starts again offline, from its service worker');

  // ---- held upright, the page asks to turn the phone ----
  await page.setViewportSize({ width: 390, height: 844 });
  await sleep(300);
  const card = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  check(card === 'flex', `upright, the "rotate your phone" card is shown (${card})`);
} catch (e) {
  check(false, String(e.stack || e));
  await page.screenshot({ path: path.join(shots, 'failure.jpg'), type: 'jpeg', scale: 'css' }).catch(() => {});
}
check(phone.errors.length === 0, `no errors on the page${phone.errors.length ? ': ' + phone.errors.join('; ') : ''}`);
await phone.close();
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
