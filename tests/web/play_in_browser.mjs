// The browser build, end to end, in Debian's headless Chromium: the page starts and draws landscape
// frames at the device's pixel ratio, touches (one finger and two) reach the game, the first touch
// unlocks sound, the Chinese menu draws every character, touches through the menu start level 1,
// a down promotion server is handled, path queries on level 13's baked surface match the native
// answers, navigating soldiers walk in level 13, the bot wins level 1 with promotion images
// downloaded from a loopback server, and the store it wrote survives a reload. Prints the figures
// it measured.
//   node tests/web/play_in_browser.mjs BUILD_DIR OUT_DIR [NATIVE_SNIPER PROMO_SERVER]
// Without the last two the native comparisons and the live promotion server are left out.
// Exits 77 (skipped) with the reason when the page or the browser is not there.
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { colourVariety, readPng } from './png.mjs';
import { closedAddress, compareCrowd, comparePaths, runNative, startPromoServer } from './native.mjs';
import { serve } from './serve.mjs';

const SKIP = 77;
const buildDir = resolve(process.argv[2] || 'build/web');
const outDir = resolve(process.argv[3] || join(buildDir, 'e2e'));
const nodeModules = process.env.SNIPER_WEB_NODE_MODULES;
const chromium = process.env.SNIPER_CHROMIUM || '/usr/bin/chromium';
const nativeExe = process.argv[4] && existsSync(process.argv[4]) ? process.argv[4] : null;
const promoExe = process.argv[5] && existsSync(process.argv[5]) ? process.argv[5] : null;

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
// Before that, from the main menu: the language panel, and Chinese (the fourth of its buttons).
const CHINESE_STEPS = [/main_menu_panel\/language$/, /languages_panel\/language_4$/];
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

// Points the packed promotion records at `promo` and the ad network at `ads` before the game starts.
async function pointServers(page, promo, ads) {
  await page.evaluateOnNewDocument((promoBase, adBase) => {
    window.sniperPrepareFiles = (FS) => {
      const edit = (path, change) => {
        const j = JSON.parse(FS.readFile(path, { encoding: 'utf8' }));
        change(j);
        FS.writeFile(path, JSON.stringify(j));
      };
      edit('/assets/ads/promotion.json', (j) => { j.local_server = j.global_server = j.geo_ip_service = promoBase; });
      edit('/assets/ads/AdSettingsData.json', (j) => { j.advertiserSettings[0].adapter.server = adBase; });
    };
  }, promo, ads);
}

const figures = {};
const down = await closedAddress();
const promo = promoExe ? await startPromoServer(promoExe).catch((e) => { console.log(`FAIL promo_server: ${e.message}`); return null; }) : null;
try {
  const page = await browser.newPage();
  await pointServers(page, down, down);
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

  // ---- the menu in Chinese: every character has a glyph -----------------------------------------
  for (const want of CHINESE_STEPS) {
    r = await waitReport(page, (x) => x.buttons.some((b) => want.test(b.path)), 30000, `a button ${want}`);
    const b = r.buttons.find((x) => want.test(x.path));
    const at = await toCss(page, r, b.x, b.y);
    await page.touchscreen.tap(at.x, at.y);
    await new Promise((ok) => setTimeout(ok, 700));
  }
  r = await waitReport(page, (x) => x.buttons.some((b) => /main_menu_panel\/play$/.test(b.path)), 30000, 'the main menu again');
  const zh = await screenshot(page, 'menu_zh.png');
  check(colourVariety(zh) > 8, `the Chinese menu screenshot shows something (${colourVariety(zh)} colours)`);
  const zhStore = await page.evaluate(() => Module.sniperReport.missing_glyphs);
  check(zhStore === 0, `the Chinese menu draws every character (${zhStore} missing)`);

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
  r = await report(page);
  check(r && r.missing_glyphs === 0, `in Chinese, from the menu to the level, no character is drawn as a box (${r && r.missing_glyphs} missing)`);
  const lookupFailed = con.lines.some((t) => t.startsWith('country lookup failed'));
  check(lookupFailed, 'with the promotion server down the country lookup fails, and the game goes on');

  // One game page at a time (two would share, and race for, the same stored progress).
  await cdp.detach();
  await page.close();
  const play = await browser.newPage();
  // Software rendering costs by the pixel: the level runs draw at a ratio of 1.
  await play.setViewport({ ...VIEW, deviceScaleFactor: 1 });
  const pc = watchConsole(play);
  await open(play, '--dump-prefs');
  const before = JSON.parse(await pc.waitFor((t) => t.startsWith('{') && t.includes('"levels_unlocked"'), 60000, 'store dump'));
  check(before.which_country === 'Pakistan', `a failed lookup stores the country the game always has (${before.which_country})`);

  // ---- navigation: the same paths as the desktop's on level 13's baked surface ------------------
  await open(play, '--nav-probe level_13');
  const probe = JSON.parse(await pc.waitFor((t) => t.startsWith('{"') && t.includes('"nav_probe"'), 60000, 'path queries'));
  check(!probe.error && probe.paths.length >= 8, `the page's navigation module loads level 13's surface (${probe.error || probe.paths.length + ' paths'})`);
  figures.nav = { load_ms: Math.round(probe.load_ms), query_ms: Math.round(probe.query_ms * 100) / 100,
                  polygons: probe.polygons, islands: probe.islands,
                  module_load_ms: Math.round(await play.evaluate(() => Module.sniperNavLoadMs || -1)) };
  if (nativeExe && !probe.error) {
    const native = runNative(nativeExe, ['--nav-probe', 'level_13']);
    check(native.polygons === probe.polygons && native.islands === probe.islands,
          `the same surface as the desktop's (${probe.polygons} polygons, ${probe.islands} islands; native ${native.polygons}, ${native.islands})`);
    const cmp = comparePaths(probe, native);
    figures.nav.versus_native = cmp;
    figures.nav.native_query_ms = Math.round(native.query_ms * 100) / 100;
    check(cmp.queries === probe.paths.length && cmp.same_outcome === cmp.queries,
          `every path query has the desktop's outcome (${cmp.same_outcome} of ${cmp.queries})`);
    check(cmp.max_point_distance_m <= 0.25 && Math.abs(cmp.worst_length_ratio - 1) <= 0.01,
          `paths lie on the desktop's (corners within ${cmp.max_point_distance_m} m, lengths within ${cmp.worst_length_ratio})`);
    const crowd = compareCrowd(probe, native);
    figures.nav.crowd_versus_native = crowd;
    check(crowd.expected >= 3 && crowd.snapshots === crowd.expected && crowd.differing === 0 && crowd.max_apart_m <= 0.25,
          `a crowd walks, brakes and is pushed as on the desktop (${crowd.snapshots} of ${crowd.expected} snapshots, ` +
          `${crowd.differing} differing, agents within ${crowd.max_apart_m} m, distance left within ${crowd.max_remaining_diff_m} m)`);
  }

  // ---- without the navigation module the page still runs, and says why there is no surface -------
  const bare = await browser.newPage();
  const nc = watchConsole(bare);
  await bare.setRequestInterception(true);
  bare.on('request', (q) => (q.url().includes('/nav/') ? q.abort() : q.continue()));
  await open(bare, '--nav-probe level_13');
  const bareProbe = JSON.parse(await nc.waitFor((t) => t.startsWith('{"') && t.includes('"nav_probe"'), 60000, 'path queries without the module'));
  check(/no navigation module/.test(bareProbe.error || '') && nc.lines.some((t) => /soldiers will not walk/.test(t)),
        `without its navigation module the page says so (${bareProbe.error})`);
  await bare.close();

  // ---- navigating soldiers walk in level 13 (the bot plays its first 10 seconds) ---------------
  const NAV_RUN = '--seed 3 --level 13 --autoplay --fixed-dt 0.03333 --frames 300';
  await open(play, NAV_RUN);
  const navSummary = JSON.parse(await pc.waitFor((t) => t.startsWith('{') && t.includes('"nav_walked_m"'), 600000, 'level 13 summary'));
  const figure = (s) => ({ outcome: s.outcome, kills: s.kills, coins: s.coins, frames: s.frames, nav_walked_m: s.nav_walked_m,
                           game_seconds: s.game_seconds, wall_seconds: s.wall_seconds,
                           frame_ms: Math.round((s.wall_seconds / s.frames) * 1000 * 100) / 100 });
  figures.level_13 = { canvas: `${VIEW.width}x${VIEW.height}`, ...figure(navSummary) };
  if (nativeExe) figures.level_13_native = figure(runNative(nativeExe, NAV_RUN.split(' ')));
  // They set off at once, to their wandering spots: tens of metres in ten seconds.
  check(navSummary.nav_walked_m > 20, `navigating soldiers walk in the browser (${navSummary.nav_walked_m} m in ${navSummary.frames} frames` +
        `${nativeExe ? `; native ${figures.level_13_native.nav_walked_m} m` : ''})`);

  // ---- the bot plays level 1 to a win, promotion images from the loopback server ----------------
  await play.close();
  const bot = await browser.newPage();
  await bot.setViewport({ ...VIEW, deviceScaleFactor: 1 });
  const bc = watchConsole(bot);
  if (promo) await pointServers(bot, promo.base, down);
  const BOT_RUN = '--seed 3 --level 1 --autoplay --fixed-dt 0.03333';
  await open(bot, BOT_RUN);
  await waitReport(bot, (x) => x.game_seconds > 8, 180000, 'eight seconds of play');
  const level = await screenshot(bot, 'level.png');
  check(level.width > level.height, `the level screenshot is a landscape frame (${level.width}x${level.height})`);
  check(colourVariety(level) > 8, `the level screenshot shows something (${colourVariety(level)} colours)`);
  const line = await bc.waitFor((t) => t.startsWith('{') && t.includes('"frames"'), 900000, 'end-of-run summary');
  const summary = JSON.parse(line);
  figures.level = { canvas: `${VIEW.width}x${VIEW.height}`, ...figure(summary) };
  if (nativeExe) figures.level_native = figure(runNative(nativeExe, BOT_RUN.split(' ')));
  check(summary.outcome === 'won', `the bot wins level 1 in the browser (${summary.outcome}, ${summary.kills} kills)`);
  check(summary.missing_glyphs === 0, `the level draws every Chinese character (${summary.missing_glyphs} missing)`);
  if (promo) {
    const ads = summary.ads || {};
    check(ads.promo_banner_seen === true && ads.promo_interstitials_closed >= 1,
          `promotion images downloaded from the loopback server are shown (banner ${ads.promo_banner_seen}, interstitials ${ads.promo_interstitials_closed})`);
  }

  // ---- the store survives a reload ------------------------------------------------------------
  await open(bot, '--dump-prefs');
  const dump = JSON.parse(await bc.waitFor((t) => t.startsWith('{') && t.includes('"levels_unlocked"'), 60000, 'store dump'));
  check(dump.levels_unlocked >= 2, `after a reload the store still has level 2 unlocked (levels_unlocked ${dump.levels_unlocked})`);
  if (promo) check(dump.which_country === 'France', `the country was looked up over the loopback server (${dump.which_country})`);
  check(summary.coins > 0 && dump.total_coins >= summary.coins,
        `after a reload the store still holds the coins won (${dump.total_coins} >= ${summary.coins})`);
  const errors = [...con.lines, ...pc.lines, ...nc.lines, ...bc.lines].filter((t) => /pageerror|Aborted|RuntimeError/.test(t));
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
} catch (e) {
  failures.push(e.message);
  console.log(`FAIL ${e.message}`);
} finally {
  await browser.close().catch(() => {});
  server.close();
  if (promo) promo.stop();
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
