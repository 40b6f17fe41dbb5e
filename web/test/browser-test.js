// The browser build played by touch in headless Chromium posed as a phone (412 x 915 CSS
// pixels, pixel ratio 2): the menu opens, a tab is switched and a setting changed by touch,
// chapter 1 starts, a dragged line clears a run and the turn plays (seen in the game's state and
// on the screen), a reload finds the setting kept in the browser's storage, and with the server
// gone the page still starts from its offline copy.
//   node web/test/browser-test.js [build/web] [--keep-pictures DIR]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Browser, sleep } = require('./cdp.js');
const { boardOf, findClearingDrag } = require('./board.js');

const folder = process.argv[2] && !process.argv[2].startsWith('--') ? process.argv[2] : 'build/web';
const keepAt = process.argv.indexOf('--keep-pictures');
const pictures = keepAt > 0 ? process.argv[keepAt + 1] : null;

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    ++passed;
    console.log(`ok: ${what}`);
  } else {
    ++failed;
    console.log(`FAILED: ${what}${detail ? ' (' + detail + ')' : ''}`);
  }
  return ok;
}

function serve(root = folder, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '..', 'serve.py'), root, '--port', String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// The share of pixels that differ between two pictures of one size, within a box of rows.
function changedShare(a, b, fromRow, toRow) {
  let changed = 0, total = 0;
  for (let y = fromRow; y < toRow; ++y)
    for (let x = 0; x < a.width; ++x) {
      const i = (y * a.width + x) * 4;
      ++total;
      if (Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) + Math.abs(a.pixels[i + 2] - b.pixels[i + 2]) > 24) ++changed;
    }
  return changed / total;
}

function distinctColours(shot) {
  const seen = new Set();
  for (let i = 0; i < shot.pixels.length; i += 4 * 97) seen.add((shot.pixels[i] >> 4) << 8 | (shot.pixels[i + 1] >> 4) << 4 | shot.pixels[i + 2] >> 4);
  return seen.size;
}

async function keep(page, name) {
  const shot = await page.screenshot();
  if (pictures) {
    fs.mkdirSync(pictures, { recursive: true });
    fs.writeFileSync(path.join(pictures, name + '.png'), shot.png);
  }
  return shot;
}

async function tapUi(page, nodePath) {
  const at = await page.request({ cmd: 'where', path: nodePath });
  if (!at.ok) throw new Error(`where ${nodePath}: ${at.error}`);
  await page.tap(at);
  return at;
}

async function started(page) {
  await page.until('window.vespertop && vespertop.ready()', 30000, 'the first frame');
}

async function main() {
  const { server, url } = await serve();
  let next = null;
  const browser = Browser.launch();
  let page;
  try {
    page = await browser.newPage();
    await page.posePhone();
    await page.goto(url);
    await started(page);
    let state = await page.request({ cmd: 'state' });
    check(state.ok && state.scene === 'Menu', 'the menu opens', JSON.stringify(state).slice(0, 200));
    const viewport = await page.eval('[innerWidth, innerHeight, devicePixelRatio, canvas.width, canvas.height, document.scrollingElement.scrollHeight]');
    check(viewport[0] === 412 && viewport[1] === 915 && viewport[2] === 2 && viewport[3] === 824 && viewport[4] === 1830,
      'the canvas fills the phone screen at its pixel density', viewport.join(' '));
    check(viewport[5] <= 915, 'the page does not scroll', `scroll height ${viewport[5]}`);
    const menuDefault = await page.eval(`(() => { const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(e); return e.defaultPrevented; })()`);
    check(menuDefault, 'a long press opens no context menu');
    const menuShot = await keep(page, '1-menu');

    // Turned on its side, then upright again: the canvas follows, the game keeps 9:16 in the middle.
    await page.posePhone(915, 412);
    await sleep(800);
    const side = await page.eval('[canvas.width, canvas.height]');
    const sideTab = await page.request({ cmd: 'where', path: 'Canvas/Tabs/Tab2' });
    await page.posePhone();
    await sleep(800);
    const upright = await page.eval('[canvas.width, canvas.height]');
    const uprightTab = await page.request({ cmd: 'where', path: 'Canvas/Tabs/Tab2' });
    check(side[0] === 1830 && side[1] === 824 && Math.abs(sideTab.x - 457.5) < 20 && sideTab.y > 300 && sideTab.y < 412 &&
      upright[0] === 824 && upright[1] === 1830 && Math.abs(uprightTab.x - 206) < 20,
      'the game follows the phone turned on its side and back', `${side} ${JSON.stringify(sideTab)} ${upright} ${JSON.stringify(uprightTab)}`);
    check(distinctColours(menuShot) > 8, 'the menu is drawn', `${distinctColours(menuShot)} colours`);

    // A tab by touch: the settings page comes on screen.
    const before = await page.request({ cmd: 'where', path: 'Canvas/Pages/Setting/Title' });
    await tapUi(page, 'Canvas/Tabs/Tab3');
    const onScreen = (p) => p.x > 0 && p.x < 412 && p.y > 0 && p.y < 915;
    const settled = `(() => { const p = vespertop.request({ cmd: 'where', path: 'Canvas/Pages/Setting/Title' });
      return p.x > 150 && p.x < 262 ? p : null; })()`;
    const after = await page.until(settled, 10000, 'the settings page').catch(() => null) ||
      await page.request({ cmd: 'where', path: 'Canvas/Pages/Setting/Title' });
    check(!onScreen(before) && onScreen(after), 'a touch on the settings tab shows the settings page',
      `title at ${JSON.stringify(before)} then ${JSON.stringify(after)}`);
    await keep(page, '2-settings');

    // A setting by touch: the music off.
    const musicWas = (await page.request({ cmd: 'state' })).save.Music_Key;
    await tapUi(page, 'Canvas/Pages/Setting/Music/ON');
    await sleep(300);
    state = await page.request({ cmd: 'state' });
    check(musicWas === true && state.save.Music_Key === false, 'a touch turns the music off', `${musicWas} -> ${state.save.Music_Key}`);
    await page.until('vespertop.storageIdle() && vespertop.storageWrites() > 0', 10000, 'the save in the browser storage');

    // Chapter 1 by touch.
    await tapUi(page, 'Canvas/Tabs/Tab0');
    await page.until(`(() => { const p = vespertop.request({ cmd: 'where', path: 'Canvas/Pages/Campaign/Title' });
      return p.x > 150 && p.x < 262; })()`, 10000, 'the campaign page');
    await sleep(300);
    await tapUi(page, 'Canvas/Pages/Campaign/List/Volume0');
    await page.until(`vespertop.request({ cmd: 'ui' }).elements.some((e) => e.path === 'Canvas/Pages/Campaign/List/Chapter0' && e.kind === 'button')`,
      10000, 'the chapter list');
    await sleep(500);
    await tapUi(page, 'Canvas/Pages/Campaign/List/Chapter0');
    await page.until(`vespertop.request({cmd: 'state'}).scene === 'Play'`, 15000, 'the play scene');
    await page.until(`(() => { const s = vespertop.request({cmd: 'state'}); return s.play && s.play.touch_Key && !s.play.boardBusy; })()`, 30000, 'the board to take a move');
    await sleep(500);
    state = await page.request({ cmd: 'state' });
    check(state.scene === 'Play' && state.save.goChapter === 0, 'chapter 1 starts', `${state.scene} chapter ${state.save.goChapter}`);
    const boardShot = await keep(page, '3-chapter1');

    // A dragged line that clears a run.
    const board = boardOf(state.tiles);
    const drag = findClearingDrag(board);
    if (!check(drag !== null, 'the board has a line that clears a run', JSON.stringify(board))) throw new Error('no drag');
    const from = await page.request({ cmd: 'where', cell: drag.from });
    const to = await page.request({ cmd: 'where', cell: drag.to, depth: -2 });
    await page.drag(from, to, 16);
    const enemiesBefore = JSON.stringify(state.enemies);
    const tilesBefore = JSON.stringify(board);
    // The turn: the input closes, the board clears and refills, the heroes and enemies act.
    await page.until(`!vespertop.request({cmd: 'state'}).play.touch_Key`, 5000, 'the turn to start');
    const turnShot = await keep(page, '4-turn');
    await page.until(`(() => { const s = vespertop.request({cmd: 'state'}); return s.scene !== 'Play' || (s.play.touch_Key && !s.play.boardBusy); })()`, 60000, 'the turn to end');
    state = await page.request({ cmd: 'state' });
    const tilesAfter = JSON.stringify(boardOf(state.tiles));
    check(tilesAfter !== tilesBefore, 'the run cleared and new tiles fell in');
    check(JSON.stringify(state.enemies) !== enemiesBefore || state.scene !== 'Play', 'the heroes and the enemies acted', enemiesBefore);
    const top = Math.round(boardShot.height * 0.5);
    const share = changedShare(boardShot, turnShot, top, boardShot.height);
    check(share > 0.02, 'the screen shows the turn', `${(share * 100).toFixed(1)}% of the board's half changed`);

    // A reload: the setting is still there.
    await page.reload();
    await started(page);
    state = await page.request({ cmd: 'state' });
    check(state.save.Music_Key === false, 'after a reload the music is still off', JSON.stringify(state.save).slice(0, 200));

    // A save file spoilt in the browser's storage is moved aside and the backup taken, as on the
    // desktop, and what the storage holds then survives another reload.
    await page.eval(`Module.FS.writeFile('/save/VespertopSave.txt', 'not a save'); Module.vespertopSyncStorage()`);
    await page.until('vespertop.storageIdle()', 10000, 'the spoilt file in the storage');
    await page.reload();
    await started(page);
    await page.until('vespertop.storageIdle()', 10000, 'the repaired save in the storage');
    await page.reload();
    await started(page);
    const files = await page.eval(`Module.FS.readdir('/save')`);
    state = await page.request({ cmd: 'state' });
    check(files.some((f) => /^VespertopSave\.txt\.bad-\d+$/.test(f)) && files.includes('VespertopSave.txt') &&
      state.save.Music_Key === false, 'a spoilt save is moved aside and the backup taken', files.join(' '));

    // The page hidden: the game's clock stands still, and goes on from there when it is back.
    const hide = (hidden) => page.eval(`(() => {
      if (${hidden}) {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      } else {
        delete document.hidden;
        delete document.visibilityState;
      }
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
    const t0 = (await page.request({ cmd: 'state' })).time;
    await hide(true);
    await sleep(1500);
    const t1 = (await page.request({ cmd: 'state' })).time;
    await hide(false);
    await sleep(500);
    const t2 = (await page.request({ cmd: 'state' })).time;
    check(t1 - t0 < 0.2 && t2 - t1 > 0.2 && t2 - t1 < 1.2, 'a hidden page stops the game clock, which goes on afterwards',
      `time ${t0.toFixed(2)}, hidden 1.5 s: ${t1.toFixed(2)}, back 0.5 s: ${t2.toFixed(2)}`);

    // Offline: with the server gone the page starts from its offline copy.
    await page.until('navigator.serviceWorker && navigator.serviceWorker.controller !== null', 10000, 'the service worker');
    server.kill();
    await sleep(300);
    await page.reload();
    await started(page);
    state = await page.request({ cmd: 'state' });
    check(state.scene === 'Menu', 'with no server the page starts from its offline copy');
    await keep(page, '5-offline');

    // A new build at the same address: its worker takes over and the old build's copy goes.
    const oldCaches = await page.eval('caches.keys()');
    const newer = fs.mkdtempSync(path.join(require('os').tmpdir(), 'vespertop-newer-'));
    for (const f of fs.readdirSync(folder)) fs.copyFileSync(path.join(folder, f), path.join(newer, f));
    const sw = fs.readFileSync(path.join(newer, 'sw.js'), 'utf8');
    fs.writeFileSync(path.join(newer, 'sw.js'), sw.replace(/const CACHE = 'vespertop-([0-9a-f]+)'/, "const CACHE = 'vespertop-$1n'"));
    next = await serve(newer, new URL(url).port);
    await page.reload();
    await started(page);
    const newCaches = await page.until(`caches.keys().then((k) => k.length === 1 && k[0].endsWith('n') ? k : null)`, 20000, 'the new build in the cache');
    check(oldCaches.length === 1 && newCaches[0] === oldCaches[0] + 'n', 'a new build replaces the cached one', `${oldCaches} -> ${newCaches}`);
    fs.rmSync(newer, { recursive: true, force: true });
  } catch (e) {
    ++failed;
    console.log('FAILED: ' + e.message);
    if (page) console.log(page.console.slice(-30).join('\n'));
  } finally {
    server.kill();
    if (next) next.server.kill();
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
