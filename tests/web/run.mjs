// The web build in headless Chromium as a phone (390 x 844 CSS pixels, touch,
// devicePixelRatio 3), served from 127.0.0.1 by a plain static server:
// the main menu is drawn, a switch is changed and kept across a reload, a
// tap on PLAY starts a run, a swipe moves the car to another lane, hiding the
// page holds the game, the game starts again offline, and a second tab is
// refused. Usage: node run.mjs SITE_FOLDER [SHOTS_FOLDER]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const site = path.resolve(process.argv[2] ?? 'build/web');
const shots = path.resolve(process.argv[3] ?? path.join(site, '..', 'web-shots'));
fs.mkdirSync(shots, { recursive: true });
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                   'Chrome/120.0 Mobile Safari/537.36';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  ok ? ++passed : ++failed;
  return ok;
}

const server = await serve(site);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'highway-hop-web-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  // Root may not use Chromium's sandbox; SwiftShader is the GL of a machine without a GPU.
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--enable-unsafe-swiftshader', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

async function openPhone() {
  const page = await browser.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error' || /sounds were made/.test(m.text())) console.log('  [page]', m.text());
  });
  page.on('pageerror', (e) => console.log('  [page error]', e.message));
  // Before the visit: emulating afterwards reloads the page.
  await page.emulate({ viewport: phone, userAgent: phoneAgent });
  return page;
}

const state = (page) => page.evaluate(() => window.hhState);

async function waitReady(page) {
  const t0 = Date.now();
  const ready = await page.waitForFunction(() => window.hhReady || window.hhMessage, { timeout: 120000 })
    .then((h) => h.jsonValue());
  return { ready, ms: Date.now() - t0 };
}

// A button's centre in CSS pixels, from the game's window pixels (y up).
async function buttonAt(page, name) {
  const s = await state(page);
  const at = s.buttons[name];
  if (!at) return null;
  const scale = await page.evaluate(() => document.getElementById('canvas').width / document.getElementById('canvas').clientWidth);
  return { x: at[0] / scale, y: (s.size[1] - at[1]) / scale };
}

async function tap(page, name) {
  const at = await buttonAt(page, name);
  if (!at) return false;
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
  return true;
}

async function swipe(page, dx) {
  const x = 195;
  const y = 600;
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 6; ++i) {
    await sleep(30);
    await page.touchscreen.touchMove(x + (dx * i) / 6, y);
  }
  await sleep(30);
  await page.touchscreen.touchEnd();
}

async function until(page, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) return null;
    await sleep(100);
  }
}

async function shoot(page, name) {
  const file = path.join(shots, name + '.png');
  await page.screenshot({ path: file });
  return PNG.sync.read(fs.readFileSync(file));
}

function pixel(png, x, y) {
  const i = (Math.round(y) * png.width + Math.round(x)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

try {
  const page = await openPhone();
  await page.goto(server.url);
  const { ready, ms } = await waitReady(page);
  if (!check('the game is ready', !!ready.gameMs, JSON.stringify(ready))) throw new Error('not ready');
  console.log(`  load to first frame ${ready.sinceNavigation.toFixed(0)} ms (the game's start to it: ${ready.gameMs.toFixed(0)} ms; seen after ${ms} ms)`);

  let s = await state(page);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
  check('the canvas fills the phone at the capped pixel ratio', canvas.cssWidth === 390 && canvas.cssHeight === 844 &&
        canvas.width === 780 && canvas.height === 1688, JSON.stringify(canvas));
  check('the main menu is shown', s.screens.includes('mainMenu'), s.screens.join(','));
  const menu = await shoot(page, 'main-menu');
  const play = await buttonAt(page, 'startButton');
  const orange = pixel(menu, (play.x - 20) * 3, play.y * 3);
  check('the PLAY button is drawn where the game placed it', orange[0] > 200 && orange[1] > 90 && orange[1] < 190 &&
        orange[2] < 90, `rgb ${orange} at ${play.x.toFixed(0)},${play.y.toFixed(0)}`);
  const sky = pixel(menu, 20 * 3, 60 * 3);
  check('the world is drawn behind it', sky[2] > sky[0] && sky[2] > 120, `sky rgb ${sky}`);

  // A switch of the main menu, saved to IndexedDB after the frame that changed it.
  const soundBefore = s.isSound;
  const flushesBefore = await page.evaluate(() => window.hhFlushes ?? 0);
  await tap(page, 'soundButton');
  s = await until(page, (t) => t.isSound !== soundBefore, 5000);
  check('the sound switch changes', !!s, `isSound ${soundBefore} -> ${s?.isSound}`);
  const flushed = await page.waitForFunction((n) => (window.hhFlushes ?? 0) > n, { timeout: 5000 }, flushesBefore)
    .then(() => true, () => false);
  check('the change is written to IndexedDB', flushed);

  await tap(page, 'startButton');
  s = await until(page, (t) => t.gameStarted, 20000);
  check('PLAY starts a run', !!s);
  await shoot(page, 'intro');
  // The run's intro ends when the car is the player's: swipes until it moves.
  let moved = null;
  const end = Date.now() + 40000;
  for (let dx = 150; !moved && Date.now() < end; dx = -dx) {
    await swipe(page, dx);
    moved = await until(page, (t) => t.lane !== 0, 1500);
  }
  check('a swipe moves the car to another lane', !!moved, moved ? `lane ${moved.lane}` : 'lane stayed 0');
  await sleep(600);
  await shoot(page, 'run');
  s = await state(page);
  check('the run is on screen', s.screens.includes('gameMenu') && !s.paused, s.screens.join(','));
  const pace = await page.evaluate(async () => {
    const from = [window.hhRefreshes, performance.now()];
    await new Promise((done) => setTimeout(done, 3000));
    return (performance.now() - from[1]) / (window.hhRefreshes - from[0]);
  });
  console.log(`  ${pace.toFixed(1)} ms a refresh during the run, at ${canvas.width}x${canvas.height} in SwiftShader`);

  // The page hidden (another tab, the phone locked) is the window losing
  // focus: the HUD's pause button pressed where it can be, the game's frames
  // held while nothing shows, and the saves written at once.
  const flushesBeforeHiding = await page.evaluate(() => window.hhFlushes ?? 0);
  const pausable = 'pauseButton' in (await state(page)).buttons;
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(300);
  const hidden = await state(page);
  await sleep(1000);
  const stillHidden = await state(page);
  check('hiding the page holds the game\'s frames', stillHidden.frame === hidden.frame,
        `frame ${hidden.frame} -> ${stillHidden.frame}`);
  check('hiding the page writes the saves', await page.evaluate((n) => (window.hhFlushes ?? 0) > n, flushesBeforeHiding));
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  s = await until(page, (t) => t.frame > stillHidden.frame, 5000);
  check('showing it again lets the game go on', !!s);
  if (pausable) check('hiding the page pressed the pause button', s.paused, s.screens.join(','));
  await sleep(300);
  await shoot(page, pausable ? 'pause-menu' : 'back-from-hiding');

  // Kept across a reload.
  await page.reload();
  const again = await waitReady(page);
  s = await state(page);
  check('the switch is kept across a reload', !!again.ready.gameMs && s.isSound !== soundBefore, `isSound ${s.isSound}`);
  console.log(`  after a reload: first frame ${again.ready.sinceNavigation.toFixed(0)} ms (the game's start to it: ${again.ready.gameMs.toFixed(0)} ms)`);

  // Offline, a reload starts the game from what the service worker kept.
  await page.evaluate(() => navigator.serviceWorker.ready);
  server.offline(true);
  await page.reload();
  const offline = await waitReady(page);
  check('offline, a reload still starts the game', !!offline.ready.gameMs, JSON.stringify(offline.ready));
  server.offline(false);

  // A second tab of the same game is refused while the first holds the saves.
  const second = await openPhone();
  await second.goto(server.url);
  const refused = await waitReady(second);
  await shoot(second, 'second-tab');
  check('a second tab is refused', /already open/.test(refused.ready ?? ''), String(refused.ready));
} catch (e) {
  check('the test ran to its end', false, e.stack);
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed === 0 ? 0 : 1;
