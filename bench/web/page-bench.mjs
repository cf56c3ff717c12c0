// The page's benchmark in headless chromium on its software renderer (SwiftShader), in the
// phone shape of the browser test (844 x 390 points; the page draws at 1 pixel a point on a
// software renderer): the time from navigation to the first drawn frame, and frames a
// second over 5 s in the dungeon (Bisaccia, just in) and in the rooms (Bisaccia's level 2).
// Prints one line a figure, and keeps a screen of the rooms in SHOTS_DIR if given.
// Usage: node bench/web/page-bench.mjs [SHOTS_DIR] (after scripts/web-test, which installs
// playwright-core).
import path from 'node:path';
import { openPhone, sleep } from '../../tests/web/phone.mjs';

const phone = await openPhone();
const { page, tapUi, waitScene } = phone;

async function fps(what) {
  await sleep(1500);  // past the scene's first, slower frames
  const [f0, t0] = await page.evaluate(() => [Module.framesDrawn(), performance.now()]);
  await sleep(5000);
  const [f1, t1] = await page.evaluate(() => [Module.framesDrawn(), performance.now()]);
  console.log(`${what}: ${((1000 * (f1 - f0)) / (t1 - t0)).toFixed(1)} frames a second`);
}

await phone.start();
const first = await page.evaluate(() => performance.getEntriesByType('navigation')[0].startTime);
const firstFrame = await page.evaluate(() => window.castelliFirstFrame);
console.log(`navigation to the first drawn frame: ${Math.round(firstFrame - first)} ms`);

// From the menu into Bisaccia's level `scene`, past its introduction `intro`.
async function playBisaccia(scene, intro) {
  await tapUi('Canvas/Panel/Dismiis');
  await waitScene('Home');
  await tapUi('Canvas/Panel/Button');
  await waitScene(scene);
  await tapUi(intro);
  await tapUi('Canvas/Introduzione/Button');
}

await playBisaccia('Labirinto', 'Canvas Intro/Panel/Button');
await fps('dungeon');

// The rooms: Bisaccia's first level marked done, as a finished level leaves it.
await page.evaluate(() => {
  FS.writeFile('/data/preferences.json', JSON.stringify({
    strings: { Lingua: 'IT', Castello: 'bisaccia', 'Livello 1 bisaccia': 'Complete' }, ints: { 'tempo bisaccia': 754 },
  }));
  return new Promise((resolve) => FS.syncfs(false, resolve));
});
await phone.start('reload');
await playBisaccia('bisaccia', 'Canvas/Canvas Intro2/Panel/Button');
await fps('rooms');
if (process.argv[2]) {
  await page.screenshot({ path: path.join(process.argv[2], 'rooms.jpg'), type: 'jpeg', quality: 80, scale: 'css' });
}
await phone.close();
