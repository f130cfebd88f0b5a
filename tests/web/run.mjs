// The web build in headless Chromium as a phone (390 x 844 CSS pixels, touch,
// devicePixelRatio 3), served from 127.0.0.1 by a plain static server.
// Every screen is shot and seen drawn where the game placed it: the main
// menu, the quit box, the shop, the camera's intro, the run, the pause
// screen, the continue offer and the game over. On the way a switch is
// changed, the tutorial is played out by swipes, hiding the page pauses and
// holds the game, a coin is taken and a crash runs out into the game over;
// the phone is turned on its side and back; the switch, the coins and the
// finished tutorial are kept across a reload, after which the reports go to a
// PostHog server the settings name, the game starts again offline, and a
// second tab is refused.
// Usage: node run.mjs SITE_FOLDER [SHOTS_FOLDER]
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
// The viewport as it is now: the phone, upright or turned on its side.
let view = phone;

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

// A button's centre and size in CSS pixels, from the game's window pixels
// (y up), in the given state or the one now.
async function buttonAt(page, name, s = null) {
  s ??= await state(page);
  const at = s.buttons[name];
  if (!at) return null;
  const scale = s.size[0] / view.width;
  return { x: at[0] / scale, y: (s.size[1] - at[1]) / scale, width: at[2] / scale, height: at[3] / scale };
}

async function tap(page, name) {
  const at = await buttonAt(page, name);
  if (!at) return false;
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
  return true;
}

// A swipe from the middle of the lower half, by dx and dy CSS pixels: past
// the game's threshold at the first move, so the gesture counts in one
// frame and the car's manoeuvre has begun before the finger lifts.
async function swipe(page, dx, dy = 0) {
  const x = 195;
  const y = 600;
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 3; ++i) {
    await sleep(20);
    await page.touchscreen.touchMove(x + (dx * i) / 3, y + (dy * i) / 3);
  }
  await sleep(20);
  await page.touchscreen.touchEnd();
}

// The tutorial's gesture codes: 0 left, 1 right, 2 up.
const gestures = [[-150, 0], [150, 0], [0, -200]];
const laneOf = (x) => Math.round(x / 4.5);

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
  await page.screenshot({ path: file, optimizeForSpeed: true });
  return PNG.sync.read(fs.readFileSync(file));
}

function pixel(png, x, y) {
  const i = (Math.round(y) * png.width + Math.round(x)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

// Until the named button can be pressed (its screen or box is up), then a
// screenshot of it: the state as it was and the picture.
async function shootWhen(page, button, name, ms) {
  const s = await until(page, (t) => button in t.buttons, ms);
  if (!s) return { s: null };
  const png = await shoot(page, name);
  return { s, at: await buttonAt(page, button, s), png };
}

// The colours of the buttons' pictures.
const colours = {
  orange: (c) => c[0] > 200 && c[1] > 90 && c[1] < 190 && c[2] < 90,
  red: (c) => c[0] > 180 && c[1] < 110 && c[2] < 110,
};

// Whether a button's picture is drawn where the game placed it: across its
// box a little above the middle, over the caption's letters, at least half
// the pixels show its colour. Says what it saw.
function drawnAs(shot, colour) {
  const k = phone.deviceScaleFactor;
  const y = shot.at.y - 0.3 * shot.at.height;
  let hits = 0;
  let n = 0;
  for (let x = shot.at.x - 0.45 * shot.at.width; x <= shot.at.x + 0.45 * shot.at.width; x += 2, ++n)
    if (colours[colour](pixel(shot.png, x * k, y * k))) ++hits;
  const at = `${shot.at.x.toFixed(0)},${shot.at.y.toFixed(0)}`;
  return { ok: hits >= n / 2, detail: `${hits} of ${n} pixels ${colour} across the button at ${at}` };
}
const checkDrawn = (name, shot, colour) => {
  const seen = drawnAs(shot, colour);
  return check(name, seen.ok, seen.detail);
};

// How far ahead of the car each lane (-1, 0, 1) is clear of traffic, from
// beside the car on.
function clearance(s) {
  const free = { '-1': Infinity, 0: Infinity, 1: Infinity };
  for (const [x, , z] of s.traffic) free[laneOf(x)] = Math.min(free[laneOf(x)], z - s.carZ);
  return free;
}

// One lane change towards lane, when the car is elsewhere.
async function steer(page, s, lane) {
  if (lane === s.lane) return false;
  await swipe(page, lane < s.lane ? -150 : 150);
  await until(page, (t) => t.lane !== s.lane || 'continueButton' in t.buttons, 600);
  return true;
}

// Steers for the nearest coin on the road ahead (not one raised over a
// car) in a lane clear up to it; otherwise for the lane clear the furthest,
// crossing a lane only while its traffic is far, and over the traffic when
// no lane can be reached. The state once the saved total has grown past
// `before`, or null.
async function takeACoin(page, before, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const s = await state(page);
    if (s.totalCoin > before) return s;
    if (!('pauseButton' in s.buttons)) return null;
    const free = clearance(s);
    const target = s.coins.filter(([, y]) => y < 1).sort((a, b) => a[2] - b[2])
      .find(([x, , z]) => free[laneOf(x)] > z - s.carZ + 5);
    let lane = target ? laneOf(target[0]) : s.lane;
    if (!target && free[s.lane] < 40) lane = [-1, 0, 1].reduce((a, b) => (free[b] > free[a] ? b : a));
    const next = s.lane + Math.sign(lane - s.lane);
    if (next !== s.lane && free[next] > 12) {
      await steer(page, s, next);
    } else if (free[s.lane] < 15) {
      await swipe(page, ...gestures[2]);
      await sleep(300);
    } else {
      await sleep(30);
    }
  }
  return null;
}

// Steers into the nearest traffic car ahead until the car crashes; then a
// screenshot of the continue offer, at once, since it runs out in under two
// seconds.
async function crash(page, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const s = await state(page);
    if ('continueButton' in s.buttons)
      return { s, at: await buttonAt(page, 'continueButton', s), png: await shoot(page, 'continue-offer') };
    const next = s.traffic.filter(([, , z]) => z - s.carZ > 8).sort((a, b) => a[2] - b[2])[0];
    if (!next || !(await steer(page, s, laneOf(next[0])))) await sleep(20);
  }
  return { s: null };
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
  const play = { png: menu, at: await buttonAt(page, 'startButton', s) };
  checkDrawn('the PLAY button is drawn where the game placed it', play, 'orange');
  const sky = pixel(menu, 20 * 3, 60 * 3);
  check('the world is drawn behind it', sky[2] > sky[0] && sky[2] > 120, `sky rgb ${sky}`);

  // The quit box opens over PLAY, and STAY closes it.
  await tap(page, 'quit');
  const quitBox = await shootWhen(page, 'yes', 'quit-box', 5000);
  check('the quit button opens the quit box', !!quitBox.s && !('startButton' in quitBox.s.buttons),
        quitBox.s ? Object.keys(quitBox.s.buttons).join(',') : 'no QUIT button');
  if (quitBox.s) checkDrawn('the quit box is drawn where the game placed it', quitBox, 'red');
  await tap(page, 'no');
  check('STAY closes it', !!(await until(page, (t) => 'startButton' in t.buttons && !('yes' in t.buttons), 5000)));

  // The shop, and back.
  await tap(page, 'shopButton');
  const shop = await shootWhen(page, 'CloseButton', 'shop', 5000);
  check('the shop button opens the shop', !!shop.s && shop.s.screens.includes('shopMenu'), shop.s?.screens.join(','));
  if (shop.s) checkDrawn('the shop is drawn where the game placed it', shop, 'red');
  await tap(page, 'CloseButton');
  check('the shop closes to the main menu', !!(await until(page, (t) => t.screens.includes('mainMenu'), 5000)));

  // A switch of the main menu, saved to IndexedDB after the frame that changed it.
  s = await state(page);
  const soundBefore = s.isSound;
  const flushesBefore = await page.evaluate(() => window.hhFlushes ?? 0);
  await tap(page, 'soundButton');
  s = await until(page, (t) => t.isSound !== soundBefore, 5000);
  check('the sound switch changes', !!s, `isSound ${soundBefore} -> ${s?.isSound}`);
  const flushed = await page.waitForFunction((n) => (window.hhFlushes ?? 0) > n, { timeout: 5000 }, flushesBefore)
    .then(() => true, () => false);
  check('the change is written to IndexedDB', flushed);

  // PLAY turns and moves the camera for three seconds, then the run starts.
  await tap(page, 'startButton');
  await until(page, (t) => !t.screens.includes('mainMenu'), 5000);
  await sleep(1000);
  const intro = await shoot(page, 'intro');
  s = await state(page);
  check('PLAY begins the camera\'s intro', !s.gameStarted && s.screens.length === 0, s.screens.join(','));
  const turning = pixel(intro, 195 * 3, 30 * 3);
  check('the world is drawn as the camera turns', turning[2] > turning[0] && turning[2] > 120, `sky rgb ${turning}`);
  s = await until(page, (t) => t.gameStarted, 20000);
  check('PLAY starts a run after it', !!s);

  // The first run is the tutorial: each time the world waits, the gesture
  // its arrow shows. A run lost in it (a gesture that did not count in
  // time) is played again from NEW GAME.
  let moved = null;
  let tutorialDone = false;
  for (let tries = 0; tries < 3 && !tutorialDone; ++tries) {
    const end = Date.now() + 90000;
    while (Date.now() < end) {
      s = await state(page);
      if (!s.tutorial || 'playButton' in s.buttons) break;
      if (s.tutorialWaiting && s.tutorialGesture >= 0) {
        await swipe(page, ...gestures[s.tutorialGesture]);
        const after = await until(page, (t) => !t.tutorialWaiting, 1500);
        if (!moved && after && after.lane !== 0) moved = after;
      } else {
        await sleep(50);
      }
    }
    tutorialDone = !s.tutorial;
    if (!tutorialDone && 'playButton' in s.buttons) await tap(page, 'playButton');
  }
  check('a swipe moves the car to another lane', !!moved, moved ? `lane ${moved.lane}` : 'lane stayed 0');
  check('the tutorial is played out by its gestures', tutorialDone);
  s = await until(page, (t) => 'pauseButton' in t.buttons, 5000);
  await shoot(page, 'run');
  check('the run is on screen with its pause button', !!s && s.screens.includes('gameMenu') && !s.paused,
        s ? s.screens.join(',') : 'no pause button');

  // The page hidden (another tab, the phone locked) is the window losing
  // focus: the HUD's pause button pressed, the game's frames held while
  // nothing shows, and the saves written at once.
  const flushesBeforeHiding = await page.evaluate(() => window.hhFlushes ?? 0);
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
  check('hiding the page pressed the pause button', !!s?.paused, s?.screens.join(','));
  const pause = await shootWhen(page, 'resumeButton', 'pause-menu', 5000);
  if (check('the pause screen is up', !!pause.s))
    checkDrawn('the pause screen is drawn where the game placed it', pause, 'orange');
  await tap(page, 'resumeButton');
  check('RESUME goes back to the run', !!(await until(page, (t) => !t.paused && 'pauseButton' in t.buttons, 5000)));

  // A coin: the car steered into the lane of the nearest coin on the road
  // ahead and out of the traffic's way, until one is taken and saved. The
  // refreshes are timed meanwhile, with the run on the screen.
  s = await state(page);
  const coinsBefore = s.totalCoin;
  const timing = await page.evaluate(() => [window.hhRefreshes, performance.now()]);
  const coin = await takeACoin(page, coinsBefore, 60000);
  const pace = await page.evaluate((from) => (performance.now() - from[1]) / (window.hhRefreshes - from[0]), timing);
  check('steering into a coin takes it and saves the total', !!coin, `totalCoin ${coinsBefore} -> ${coin?.totalCoin}`);
  console.log(`  ${pace.toFixed(1)} ms a refresh during the run, at ${canvas.width}x${canvas.height} in SwiftShader`);

  // Then into the traffic: the crash opens the continue offer, which runs
  // out on its own into the game over.
  const offer = await crash(page, 60000);
  if (check('a crash opens the continue offer', !!offer.s))
    checkDrawn('the continue offer is drawn where the game placed it', offer, 'orange');
  const over = await shootWhen(page, 'playButton', 'game-over', 10000);
  if (check('the offer runs out into the game over', !!over.s && !('resumeButton' in over.s.buttons),
            over.s ? Object.keys(over.s.buttons).join(',') : 'no NEW GAME button'))
    checkDrawn('the game-over screen is drawn where the game placed it', over, 'orange');
  await tap(page, 'homeButton');
  check('HOME goes back to the main menu', !!(await until(page, (t) => t.screens.includes('mainMenu'), 5000)));

  // Turned on its side, the page lays the game out for a wide window: PLAY
  // is drawn where the game now places it, and a tap finds the shop button
  // in its new place.
  view = { ...phone, width: phone.height, height: phone.width };
  await page.setViewport(view);
  s = await until(page, (t) => t.size[0] > t.size[1] && 'shopButton' in t.buttons, 5000);
  if (check('turned on its side, the game fills the wide page', !!s, JSON.stringify(s?.size))) {
    const wide = { png: await shoot(page, 'main-menu-wide'), at: await buttonAt(page, 'startButton', s) };
    checkDrawn('the wide PLAY button is drawn where the game placed it', wide, 'orange');
    await tap(page, 'shopButton');
    check('a tap on the wide shop button opens the shop', !!(await until(page, (t) => t.screens.includes('shopMenu'), 5000)));
    await tap(page, 'CloseButton');
    await until(page, (t) => t.screens.includes('mainMenu'), 5000);
  }
  view = phone;
  await page.setViewport(view);
  await until(page, (t) => t.size[0] < t.size[1], 5000);

  // Pointed by the settings file at a PostHog server (this one, which keeps
  // what it is sent), the reloaded game uploads what it reported.
  const key = 'phc_browserTestProjectKey';
  await page.evaluate(async (url, key) => {
    const FS = window.Module.FS;
    FS.mkdirTree('/saves/config/highway-hop');
    FS.writeFile('/saves/config/highway-hop/settings.toml',
                 `[analytics]\nupload_endpoint = "${url}batch/"\nformat = "posthog"\nkey = "${key}"\n`);
    // All of it, now: a flush the page has in flight may have begun before the file was there.
    await new Promise((done) => FS.syncfs(false, done));
  }, server.url, key);

  // Kept across a reload.
  await page.reload();
  const again = await waitReady(page);
  s = await state(page);
  check('the switch is kept across a reload', !!again.ready.gameMs && s.isSound !== soundBefore, `isSound ${s.isSound}`);
  if (coin) check('the coins are kept across a reload', s.totalCoin >= coin.totalCoin, `totalCoin ${s.totalCoin}`);
  check('the finished tutorial is kept across a reload', !s.tutorial);
  console.log(`  after a reload: first frame ${again.ready.sinceNavigation.toFixed(0)} ms (the game's start to it: ${again.ready.gameMs.toFixed(0)} ms)`);

  // The batches as PostHog's batch capture API takes them.
  for (const end = Date.now() + 15000; server.posts.length === 0 && Date.now() < end;) await sleep(100);
  const uuid4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
  const stamp = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z$/;
  const faults = [];
  const installs = new Set();
  const items = [];
  for (const post of server.posts) {
    const body = JSON.parse(post.body);
    if (post.path !== '/batch/' || !/^application\/json\b/.test(post.headers['content-type'] ?? ''))
      faults.push(`a POST to ${post.path} as ${post.headers['content-type']}`);
    if (body.api_key !== key || body.historical_migration !== false) faults.push('the key or the flag');
    if (!Array.isArray(body.batch) || body.batch.length < 1 || body.batch.length > 25)
      faults.push(`a batch of ${body.batch?.length}`);
    for (const e of body.batch ?? []) {
      if (typeof e.event !== 'string' || !e.event) faults.push('an event without its name');
      if (!uuid4.test(e.properties?.distinct_id ?? '')) faults.push(`distinct_id ${e.properties?.distinct_id}`);
      if (e.properties?.$process_person_profile !== false) faults.push('an event that would make a person');
      if ('timestamp' in e && !stamp.test(e.timestamp)) faults.push(`timestamp ${e.timestamp}`);
      installs.add(e.properties?.distinct_id);
      items.push(e.properties?.item_name);
    }
  }
  check('the reports go as PostHog batches of this install', server.posts.length > 0 && faults.length === 0 &&
        installs.size === 1 && items.includes('Start'),
        `${server.posts.length} batches, ${items.join(',')}${faults.length ? '; ' + faults.join('; ') : ''}`);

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
