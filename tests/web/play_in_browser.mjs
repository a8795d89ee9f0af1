// The browser build, end to end, in Debian's headless Chromium: the page starts and draws landscape
// frames at the device's pixel ratio, touches (one finger and two) reach the game, the first touch
// unlocks sound, a touch on the start button starts level 1, the bot plays level 1 to a win, and
// the store it wrote survives a reload. Prints the figures it measured.
//   node tests/web/play_in_browser.mjs BUILD_DIR OUT_DIR
// Exits 77 (skipped) with the reason when the page or the browser is not there.
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { colourVariety, readPng } from './png.mjs';
import { serve } from './serve.mjs';

const SKIP = 77;
const buildDir = resolve(process.argv[2] || 'build/web');
const outDir = resolve(process.argv[3] || join(buildDir, 'e2e'));
const nodeModules = process.env.SNIPER_WEB_NODE_MODULES;
const chromium = process.env.SNIPER_CHROMIUM || '/usr/bin/chromium';

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}
if (!existsSync(join(buildDir, 'sniper.html'))) skip(`no browser build in ${buildDir} (scripts/build-web.sh makes it)`);
if (!existsSync(chromium)) skip(`no Chromium at ${chromium}`);
let puppeteer;
try {
  const req = createRequire(join(nodeModules || join(buildDir, 'node_modules'), 'x.js'));
  puppeteer = req('puppeteer-core');
} catch (e) {
  skip(`no puppeteer-core (${e.message.split('\n')[0]}); scripts/web/install-tools.sh installs it`);
}
mkdirSync(outDir, { recursive: true });

const failures = [];
let passed = 0;
function check(ok, what) {
  if (ok) passed++;
  else failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

// What a person taps, in order of preference, from the start-up scene to a running level 1: a
// language (first run), play, level 1, play with the rifle in the weapon store, a notice's ok, and
// the level's start button.
const MENU_STEPS = [/languages_panel\/language_1$/, /main_menu_panel\/play$/, /\/level_1\/open$/,
                    /Weapon_Selection\/.*\/unlocked\/play$/, /nec_panel\/box\/ok$/, /start_button$/];

// A phone held sideways: CSS pixels, at twice the density.
const VIEW = { width: 800, height: 400, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };

const { server, url } = await serve(buildDir);
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--enable-webgl', '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
});

// Collects the page's console; `lines` keeps every line, `waitFor` resolves on a matching one.
function watchConsole(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const t = m.text();
    lines.push(t);
    for (const w of waiters.slice()) if (w.test(t)) { waiters.splice(waiters.indexOf(w), 1); w.ok(t); }
  });
  page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
  return {
    lines,
    waitFor(test, ms, what) {
      const hit = lines.find(test);
      if (hit) return Promise.resolve(hit);
      return new Promise((ok, fail) => {
        const w = { test, ok: (t) => { clearTimeout(w.timer); ok(t); } };
        w.timer = setTimeout(() => { waiters.splice(waiters.indexOf(w), 1); fail(new Error(`no ${what} within ${ms / 1000} s`)); }, ms);
        waiters.push(w);
      });
    },
  };
}

async function report(page) {
  return page.evaluate(() => (typeof Module !== 'undefined' && Module.sniperReport) || null);
}

async function waitReport(page, test, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const r = await report(page);
    if (r && test(r)) return r;
    if (Date.now() > end) throw new Error(`${what}: not seen within ${ms / 1000} s (last report: ${JSON.stringify(r)})`);
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

// From a reported screen point (pixels, origin bottom left) to the page's CSS pixels.
async function toCss(page, r, x, y) {
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { left: c.left, top: c.top, width: c.width, height: c.height };
  });
  return { x: box.left + (x / r.screen[0]) * box.width, y: box.top + (1 - y / r.screen[1]) * box.height };
}

async function screenshot(page, name) {
  const file = join(outDir, name);
  const buf = await page.screenshot({ type: 'png' });
  writeFileSync(file, buf);
  return readPng(buf);
}

function open(page, args) {
  const q = args ? `?args=${encodeURIComponent(args)}` : '';
  return page.goto(`${url}sniper.html${q}`, { waitUntil: 'load', timeout: 120000 });
}

const figures = {};
try {
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  const con = watchConsole(page);

  // ---- the start: first frame, landscape, pixel ratio --------------------------------------------
  const t0 = Date.now();
  await open(page, '--seed 5');
  let r = await waitReport(page, (x) => x.frames > 0, 120000, 'first frame');
  figures.first_frame_ms = Math.round(await page.evaluate(() => Module.sniperFirstFrameMs));
  figures.page_to_first_frame_ms = Date.now() - t0;
  check(await page.evaluate(() => self.crossOriginIsolated === true), 'the page is cross-origin isolated (threads)');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio };
  });
  check(canvas.cw === VIEW.width && canvas.ch === VIEW.height, `the canvas fills the screen (${canvas.cw}x${canvas.ch} CSS px)`);
  check(canvas.w === VIEW.width * VIEW.deviceScaleFactor && canvas.h === VIEW.height * VIEW.deviceScaleFactor,
        `the canvas draws at the pixel ratio (${canvas.w}x${canvas.h})`);
  // The start-up scene hands over to the main menu, which waits for a touch.
  r = await waitReport(page, (x) => x.scene !== 'assult_scene' && x.buttons.some((b) => MENU_STEPS.some((m) => m.test(b.path))),
                       90000, 'the main menu with a button to touch').catch((e) => e);
  check(!(r instanceof Error), `the start-up scene reaches the menu${r instanceof Error ? ': ' + r.message : ` (${r.scene})`}`);
  if (r instanceof Error) throw r;
  figures.start_scene = r.scene;
  check(r.screen[0] === canvas.w && r.screen[1] === canvas.h, `the game sees the canvas size (${r.screen})`);
  const menu = await screenshot(page, 'menu.png');
  check(menu.width > menu.height, `the menu screenshot is a landscape frame (${menu.width}x${menu.height})`);
  check(colourVariety(menu) > 8, `the menu screenshot shows something (${colourVariety(menu)} colours)`);
  const notice = () => page.evaluate(() => {
    const t = document.getElementById('turn');
    return getComputedStyle(t).display !== 'none' ? t.textContent.trim() : '';
  });
  check((await notice()) === '', 'no "turn your phone" notice in landscape');
  await page.setViewport({ ...VIEW, width: VIEW.height, height: VIEW.width, isLandscape: false });
  const upright = await notice();
  check(/turn your phone/.test(upright), `held upright the page says "turn your phone" (${JSON.stringify(upright)})`);
  await page.setViewport(VIEW);
  r = await waitReport(page, (x) => x.screen[0] === canvas.w && x.screen[1] === canvas.h, 10000,
                       'the landscape size again after turning back');

  // ---- touches: two fingers at once reach the input path ---------------------------------------
  const cdp = await page.createCDPSession();
  const fingers = [{ x: 200, y: 200, id: 1 }, { x: 600, y: 150, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers });
  const two = await waitReport(page, (x) => x.touches === 2, 10000, 'two fingers down').catch((e) => e);
  check(!(two instanceof Error), `two fingers down reach the game as two touches${two instanceof Error ? ': ' + two.message : ''}`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const none = await waitReport(page, (x) => x.touches === 0, 10000, 'fingers up').catch((e) => e);
  check(!(none instanceof Error), 'lifting them leaves no touch');
  const audio = await page.evaluate(() => {
    if (typeof AL === 'undefined' || !AL.contexts) return 'no OpenAL';
    const states = Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state);
    return states.length ? states.join(',') : 'no audio context';
  });
  check(/^running(,running)*$/.test(audio), `sound is unlocked after the first touch (${audio})`);

  // ---- touches through the menu start level 1 ------------------------------------------------
  const walked = [];
  const end = Date.now() + 120000;
  let started = false;
  while (!started && Date.now() < end) {
    r = await report(page);
    if (r && r.scene === 'assult_scene' && r.game_seconds > 0 && !r.buttons.some((b) => b.name === 'start_button')) {
      started = true;
      break;
    }
    const step = r && MENU_STEPS.map((m) => r.buttons.find((b) => m.test(b.path))).find(Boolean);
    if (step) {
      const at = await toCss(page, r, step.x, step.y);
      await page.touchscreen.tap(at.x, at.y);
      if (walked[walked.length - 1] !== step.path) walked.push(step.path);
      await new Promise((ok) => setTimeout(ok, 700));  // the screen changes over a few frames
    } else {
      await new Promise((ok) => setTimeout(ok, 200));
    }
  }
  figures.menu_walk = walked;
  check(started, `touches through the menu start level 1 (${walked.join(' > ') || 'nothing touched'})`);

  // ---- the bot plays level 1 to a win ---------------------------------------------------------
  // One game page at a time (two would share, and race for, the same stored progress).
  await cdp.detach();
  await page.close();
  // Software rendering costs by the pixel: the bot's run draws at a ratio of 1.
  const play = await browser.newPage();
  await play.setViewport({ ...VIEW, deviceScaleFactor: 1 });
  const pc = watchConsole(play);
  await open(play, '--seed 3 --level 1 --autoplay --fixed-dt 0.03333');
  await waitReport(play, (x) => x.game_seconds > 8, 180000, 'eight seconds of play');
  const level = await screenshot(play, 'level.png');
  check(level.width > level.height, `the level screenshot is a landscape frame (${level.width}x${level.height})`);
  check(colourVariety(level) > 8, `the level screenshot shows something (${colourVariety(level)} colours)`);
  const line = await pc.waitFor((t) => t.startsWith('{') && t.includes('"frames"'), 900000, 'end-of-run summary');
  const summary = JSON.parse(line);
  figures.level = { canvas: `${VIEW.width}x${VIEW.height}`, outcome: summary.outcome, kills: summary.kills, coins: summary.coins, frames: summary.frames,
                    game_seconds: summary.game_seconds, wall_seconds: summary.wall_seconds,
                    frame_ms: Math.round((summary.wall_seconds / summary.frames) * 1000 * 100) / 100 };
  check(summary.outcome === 'won', `the bot wins level 1 in the browser (${summary.outcome}, ${summary.kills} kills)`);

  // ---- the store survives a reload ------------------------------------------------------------
  await open(play, '--dump-prefs');
  const dump = JSON.parse(await pc.waitFor((t) => t.startsWith('{') && t.includes('"levels_unlocked"'), 60000, 'store dump'));
  check(dump.levels_unlocked >= 2, `after a reload the store still has level 2 unlocked (levels_unlocked ${dump.levels_unlocked})`);
  check(summary.coins > 0 && dump.total_coins >= summary.coins,
        `after a reload the store still holds the coins won (${dump.total_coins} >= ${summary.coins})`);
  const errors = [...con.lines, ...pc.lines].filter((t) => /pageerror|Aborted|RuntimeError/.test(t));
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
} catch (e) {
  failures.push(e.message);
  console.log(`FAIL ${e.message}`);
} finally {
  await browser.close().catch(() => {});
  server.close();
}

for (const f of ['sniper.wasm', 'sniper.data', 'sniper.js']) {
  const p = join(buildDir, f);
  if (existsSync(p)) {
    const bytes = readFileSync(p);
    figures[f] = { bytes: bytes.length, gzip_bytes: gzipSync(bytes, { level: 9 }).length };
  }
}
console.log(`figures: ${JSON.stringify(figures)}`);
writeFileSync(join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`web: ${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
