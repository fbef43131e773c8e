// Plays the web build in headless Chromium as a phone (390x844 CSS pixels, touch, pixel ratio 2)
// and reads the game through window.plinkwell. The page is served from PLINKWELL_WEB_DIR
// (build/web/page by default); Chromium comes from PLINKWELL_CHROMIUM or the PATH.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { startServer } from '../../scripts/serve-web.mjs';
import { decodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const siteDir = resolve(process.env.PLINKWELL_WEB_DIR || join(here, '../../build/web/page'));
const shotDir = resolve(process.env.PLINKWELL_WEB_SHOTS || join(siteDir, '../browser-test'));
const Phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PhoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
  '(KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36';

function findChromium() {
  if (process.env.PLINKWELL_CHROMIUM) {
    return process.env.PLINKWELL_CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set PLINKWELL_CHROMIUM');
}

let server;
let browser;
let page;
let origin;
let profileDir;

async function openGame(target = page) {
  await target.emulate({ viewport: Phone, userAgent: PhoneAgent });
  await target.goto(origin, { waitUntil: 'load' });
  await target.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  return target;
}

const dump = (target = page) => target.evaluate(() => JSON.parse(window.plinkwell.dump()));

// Reads with `read` every `pause` ms until `check` holds for what it read, and returns that; fails
// with the last reading after `ms`, a bound only against a hang, far above what a loaded machine
// takes.
async function waitFor(read, check, what, ms = 20000, pause = 100) {
  const end = Date.now() + ms;
  let value;
  while (Date.now() < end) {
    value = await read();
    if (await check(value)) {
      return value;
    }
    await new Promise((r) => setTimeout(r, pause));
  }
  assert.fail(`${what}: not reached in ${ms} ms; last reading ${JSON.stringify(value)}`);
}

// Polls the game's state until `check` holds.
function waitForState(check, what, ms = 20000, target = page) {
  return waitFor(() => dump(target), check, what, ms);
}

async function tapWidget(name, target = page) {
  const rect = await target.evaluate((n) => window.plinkwell.widgetRect(n), name);
  assert.ok(rect, `the widget ${name} is shown`);
  await target.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The pop-up that welcomes a returning player holds its button back for a moment: tap it until
// the pop-up is gone.
async function collectWelcomeBack() {
  const end = Date.now() + 20000;
  while ((await dump()).popups.includes('missingIncomePopup')) {
    assert.ok(Date.now() < end, 'the welcome-back pop-up closes when its button is tapped');
    await tapWidget('missingIncomePopup.mainButton');
    await new Promise((r) => setTimeout(r, 300));
  }
}

// Shares of the screenshot's pixels in the scene's colours: meadow green, pool blue, and the
// page's own dark background (what shows where the game does not draw).
async function sceneColours(name) {
  const png = await page.screenshot({ type: 'png' });
  mkdirSync(shotDir, { recursive: true });
  writeFileSync(join(shotDir, `${name}.png`), png);
  const { width, height, pixels } = decodePng(png);
  let green = 0;
  let blue = 0;
  let background = 0;
  for (let i = 0; i < width * height * 4; i += 4) {
    const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
    if (g > r + 25 && g > b + 25 && g > 120) ++green;
    if (b > r + 40 && b > 150) ++blue;
    if (Math.abs(r - 0x10) < 6 && Math.abs(g - 0x20) < 6 && Math.abs(b - 0x2c) < 6) ++background;
  }
  const total = width * height;
  return { width, height, green: green / total, blue: blue / total, background: background / total };
}

before(async () => {
  assert.ok(existsSync(join(siteDir, 'plinkwell.wasm')), `no web build in ${siteDir}`);
  server = await startServer(siteDir, 0);
  origin = `http://localhost:${server.address().port}/`;
  profileDir = mkdtempSync(join(tmpdir(), 'plinkwell-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profileDir}`,
    '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, protocolTimeout: 120000,
  });
  page = await browser.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profileDir) {
    rmSync(profileDir, { recursive: true, force: true });
  }
});

test('the page starts as a phone, fills the screen with its canvas and draws the meadow', async () => {
  await openGame();
  const state = await dump();
  assert.equal(state.currentStageNum, 0);
  assert.equal(state.stageName, 'Meadow');
  const view = await page.evaluate(() => window.plinkwell.view());
  assert.ok(view.ownsSave, 'the only tab of the game keeps the save');
  assert.equal(view.drawableWidth, Phone.width * 2, 'the canvas is drawn at the pixel ratio');
  assert.equal(view.drawableHeight, Phone.height * 2);
  const colours = await sceneColours('phone-start');
  assert.ok(colours.green > 0.2, `meadow green covers ${colours.green}`);
  assert.ok(colours.blue > 0.02, `pool blue covers ${colours.blue}`);
  assert.ok(colours.background < 0.005, `no bars of the page's background: ${colours.background}`);
  assert.equal(await page.evaluate(() => window.plinkwell.audio().state), 'none',
    'no sound before the first touch');
});

test('a tap on the scene speeds the droplets up, and starts the sound', async () => {
  const view = await page.evaluate(() => window.plinkwell.view());
  // Above the pool, clear of every button: the track.
  await page.touchscreen.tap(Phone.width / 2, Phone.height * 0.4);
  await waitForState((s) => s.speedMultiplier === 1.75, 'speed multiplier 1.75');
  assert.ok(view.viewWidth > 0);

  const first = await page.evaluate(() => window.plinkwell.audio());
  assert.equal(first.state, 'running');
  // The browser pulls the game's mix: a quarter of a second of it comes, and the music is in it
  // (however long a busy machine takes to play that much).
  await waitFor(() => page.evaluate(() => window.plinkwell.audio()),
    (later) => later.framesRendered - first.framesRendered > later.sampleRate / 4 &&
      later.peak > 0.001,
    "the game's mix pulled, with the music heard");
});

test('a tap on an upgrade button buys a level', async () => {
  const before = await waitForState((s) => s.money >= s.nextSpawnRateCost, 'money for a level');
  await tapWidget('Speed.upgradeButton');
  const bought = await waitForState((s) => s.currentSpawnRateLevel === 1, 'spawn rate level 1');
  assert.ok(bought.nextSpawnRateCost > before.nextSpawnRateCost, 'the next level costs more');
});

test('hiding the page saves: a tab killed while hidden keeps its progress', async () => {
  const writes = (await page.evaluate(() => window.plinkwell.view())).savesWritten;
  const other = await browser.newPage();
  await other.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
  // A hidden page draws no animation frames: the check polls on a timer.
  await page.waitForFunction((n) => {
    const view = window.plinkwell.view();
    return view.savesWritten > n && !view.isSaveWriting;
  }, { timeout: 20000, polling: 100 }, writes);
  // No unload, no goodbye: the tab's process ends.
  const session = await page.createCDPSession();
  const crashed = new Promise((r) => page.once('error', r));
  session.send('Page.crash').catch(() => {});
  await crashed;
  page.close().catch(() => {});
  page = other;
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await openGame();
  const state = await dump();
  assert.equal(state.currentSpawnRateLevel, 1, 'the level bought before hiding is back');
  assert.ok(state.money >= 0);
  await collectWelcomeBack();
});

test('a reload brings the save back', async () => {
  const before = await waitForState((s) => s.money > 0 && s.currentWaterLevel > 0,
    'money and a little water in the pool', 90000);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  const state = await dump();
  assert.equal(state.currentSpawnRateLevel, 1);
  assert.ok(state.currentWaterLevel >= before.currentWaterLevel,
    `the pool keeps its water: ${state.currentWaterLevel} after, ${before.currentWaterLevel} before`);
  assert.ok(state.money >= before.money, `money kept: ${state.money} after, ${before.money} before`);
  await collectWelcomeBack();
});

test('a new player\'s first purchase survives a reload straight after it', async () => {
  // A storage of its own: the first start, with the browser's storage still being set up.
  const context = await browser.createBrowserContext();
  try {
    const fresh = await openGame(await context.newPage());
    await waitForState((s) => s.money >= s.nextSpawnRateCost, 'money for a level', 20000, fresh);
    await tapWidget('Speed.upgradeButton', fresh);
    await waitForState((s) => s.currentSpawnRateLevel === 1, 'spawn rate level 1', 20000, fresh);
    // No wait for the write-back: the page is left at once.
    await fresh.evaluate(() => location.reload());
    await fresh.waitForFunction(() => document.body.dataset.ready !== 'true', { timeout: 20000 })
      .catch(() => {});
    await fresh.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
    const state = await dump(fresh);
    assert.equal(state.currentSpawnRateLevel, 1, 'the level bought just before the reload');
  } finally {
    await context.close();
  }
});

test('turning the phone and resizing keep the canvas filling the page and the buttons on it', async () => {
  const shapes = [
    { width: 844, height: 390, isLandscape: true },
    { width: 600, height: 700, isLandscape: false },
    { width: 390, height: 844, isLandscape: false },
  ];
  for (const shape of shapes) {
    await page.setViewport({ ...Phone, ...shape });
    await page.waitForFunction((w, h) => {
      const v = window.plinkwell.view();
      return v && v.drawableWidth === w * 2 && v.drawableHeight === h * 2;
    }, { timeout: 20000 }, shape.width, shape.height);
    const view = await page.evaluate(() => window.plinkwell.view());
    // The game's view is the whole page, whatever its shape: no bars.
    assert.deepEqual([view.viewX, view.viewY, view.viewWidth, view.viewHeight],
      [0, 0, view.drawableWidth, view.drawableHeight], `${shape.width}x${shape.height}`);
    for (const name of ['Speed.upgradeButton', 'Income.upgradeButton', 'shopButton', 'optionsButton']) {
      const rect = await page.evaluate((n) => window.plinkwell.widgetRect(n), name);
      assert.ok(rect && rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= shape.width + 0.5 &&
        rect.y + rect.height <= shape.height + 0.5,
        `${name} on a ${shape.width}x${shape.height} page: ${JSON.stringify(rect)}`);
    }
  }
  const colours = await sceneColours('phone-turned-back');
  assert.ok(colours.green > 0.2, `meadow green covers ${colours.green}`);
  assert.ok(colours.background < 0.005, `no bars of the page's background: ${colours.background}`);
});

test('the interface keeps clear of a notch and a home bar', async () => {
  const session = await page.createCDPSession();
  await session.send('Emulation.setSafeAreaInsetsOverride',
    { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  await page.waitForFunction(() => window.plinkwell.view().safeTop === 94,
    { timeout: 20000, polling: 100 });
  const view = await page.evaluate(() => window.plinkwell.view());
  assert.equal(view.safeBottom, 68, 'the insets reach the game in drawable pixels');
  const options = await page.evaluate(() => window.plinkwell.widgetRect('optionsButton'));
  assert.ok(options.y >= 47, `the options button is below the notch: ${JSON.stringify(options)}`);
  const upgrade = await page.evaluate(() => window.plinkwell.widgetRect('Speed.upgradeButton'));
  assert.ok(upgrade.y + upgrade.height <= Phone.height - 34,
    `the upgrade buttons are above the home bar: ${JSON.stringify(upgrade)}`);
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  await session.detach();
});

test('switching vibrations on in the options pulses the phone through the vibration API', async () => {
  // Headless Chromium has no vibrator: the page's navigator.vibrate is watched instead.
  await page.evaluate(() => {
    window.plinkwellPulses = [];
    navigator.vibrate = (pattern) => { window.plinkwellPulses.push(pattern); return true; };
  });
  assert.equal((await dump()).isVibrationsDisabled, true, 'vibrations start switched off');
  await tapWidget('optionsButton');
  await waitForState((s) => s.isOptionsOpen, 'the options panel open');
  await waitForState(async () => {
    const rect = await page.evaluate(() => window.plinkwell.widgetRect('Options.vibrations'));
    return rect !== null;
  }, 'the vibrations switch shown');
  const end = Date.now() + 20000;
  while ((await dump()).isVibrationsDisabled) {
    assert.ok(Date.now() < end, 'the vibrations switch takes a tap');
    await tapWidget('Options.vibrations');
    await new Promise((r) => setTimeout(r, 400));
  }
  const pulses = await page.evaluate(() => window.plinkwellPulses);
  assert.ok(pulses.length >= 1, 'switching vibrations on pulses once to show it');
  assert.ok(pulses.every((p) => Array.isArray(p) ? p.length > 0 : p > 0), JSON.stringify(pulses));
  await tapWidget('Options.close');
  await waitForState((s) => !s.isOptionsOpen, 'the options panel closed');
});

test('a lost WebGL context comes back with the scene drawn again', async () => {
  const builds = (await page.evaluate(() => window.plinkwell.view())).rendererStarts;
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    window.plinkwellLoseContext = gl.getExtension('WEBGL_lose_context');
    window.plinkwellLoseContext.loseContext();
  });
  await page.waitForFunction(() => window.plinkwell.view().isContextLost, { timeout: 10000 });
  const frame = (await dump()).frame;
  await waitForState((s) => s.frame > frame + 5, 'the game plays on without a context');
  await page.evaluate(() => window.plinkwellLoseContext.restoreContext());
  await page.waitForFunction((n) => window.plinkwell.view().rendererStarts > n,
    { timeout: 20000 }, builds);
  // Drawn again once the new renderer has shown a frame: the meadow and the pool are back.
  await waitFor(() => sceneColours('phone-context-restored'),
    (colours) => colours.green > 0.2 && colours.blue > 0.02,
    'the meadow and the pool drawn again', 20000, 300);
});

test('once loaded, the game starts again with no server to ask, from its offline copy', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const port = server.address().port;
  await new Promise((r) => { server.close(r); server.closeAllConnections(); });
  try {
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
    assert.equal((await dump()).currentSpawnRateLevel, 1, 'the save is there offline too');
  } finally {
    server = await startServer(siteDir, port);
  }
});

test('a browser without WebGL2 is told so plainly, and nothing is downloaded for nothing', async () => {
  const bare = await browser.newPage();
  try {
    await bare.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const fetched = [];
    bare.on('request', (request) => fetched.push(new URL(request.url()).pathname));
    await bare.emulate({ viewport: Phone, userAgent: PhoneAgent });
    await bare.goto(origin, { waitUntil: 'load' });
    await bare.waitForSelector('#message', { visible: true, timeout: 20000 });
    const text = await bare.$eval('#message', (element) => element.textContent);
    assert.match(text, /WebGL2/);
    assert.ok(!fetched.some((path) => path.endsWith('.wasm') || path.endsWith('.data')),
      `nothing of the game fetched: ${fetched.join(' ')}`);
  } finally {
    await bare.close();
  }
});

// As a player would: tap the scene to speed the droplets up, buy the cheapest upgrade the money
// covers, take every reward offered, until the first stage's pool is full and its reward taken.
// A software-drawn phone plays slowly (minutes of the machine's time for the stage's minute and a
// half), so this runs when PLINKWELL_WEB_LONG=1 asks for it.
test('the first stage plays to its end by touch, with sound, and the next stage is there after a reload',
  { timeout: 30 * 60000, skip: process.env.PLINKWELL_WEB_LONG !== '1' }, async () => {
    const end = Date.now() + 29 * 60000;
    const upgrades = [
      ['Speed.upgradeButton', 'nextSpawnRateCost'],
      ['Size.upgradeButton', 'nextDropletSizeCost'],
      ['Income.upgradeButton', 'nextIncomeCost'],
    ];
    let state = await dump();
    while (state.currentStageNum === 0) {
      assert.ok(Date.now() < end, `the first stage is not over: ${JSON.stringify(state)}`);
      const adClose = await page.evaluate(() => window.plinkwell.widgetRect('adCloseButton'));
      if (adClose) {
        // A video an offer started: closed once it lets the player.
        await page.touchscreen.tap(adClose.x + adClose.width / 2, adClose.y + adClose.height / 2);
      } else if (state.popups.length > 0) {
        await tapWidget(`${state.popups[0]}.mainButton`);
      } else {
        const affordable = upgrades.filter(([, cost]) => state.money >= state[cost])
          .sort((a, b) => state[a[1]] - state[b[1]]);
        if (affordable.length > 0) {
          await tapWidget(affordable[0][0]);
        } else {
          await page.touchscreen.tap(Phone.width / 2, Phone.height * 0.4);
        }
      }
      await new Promise((r) => setTimeout(r, 250));
      state = await dump();
    }
    const sound = await page.evaluate(() => window.plinkwell.audio());
    assert.equal(sound.state, 'running');
    assert.ok(sound.peak > 0.001, `heard: peak ${sound.peak}`);
    await sceneColours('phone-second-stage');
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
    assert.equal((await dump()).currentStageNum, 1, 'the second stage is where the player left');
  });
