// The browser build's figures: the download (gzipped), the first frame after navigation, and
// frames per second in headless Chromium posed as a phone (412 x 915, pixel ratio 2) in the menu
// and during a turn with seven enemies, against the desktop build's frame time on the same
// scene (the automation driver drawing offscreen at the same 824 x 1830 pixels).
//   node web/bench/figures.js [build/web] [build/release/app/vespertop]
'use strict';
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const readline = require('readline');
const zlib = require('zlib');
const { Browser, sleep } = require('../test/cdp.js');
const { findClearingDrag, boardOf } = require('../test/board.js');

const folder = process.argv[2] || 'build/web';
const desktop = process.argv[3] || 'build/release/app/vespertop';
// Chapter 9's first stage: seven enemies.
const sevenEnemies = { goVolume: 0, goChapter: 8, goLevel: 8, nowLevel: 8 };

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '..', 'serve.py'), folder, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function phone(browser) {
  const page = await browser.newPage();
  await page.posePhone();
  return page;
}

async function firstFrame(page, url) {
  await page.goto(url);
  return page.until('window.vespertopFirstFrameMs', 30000, 'the first frame');
}

// Frames per second over `seconds`: the browser's animation frames and the game's frames, and
// what a game frame cost in the page's thread.
async function rate(page, seconds) {
  await page.request({ cmd: 'frame_times' });
  const r = await page.eval(`new Promise((resolve) => {
    let n = 0; const t0 = performance.now();
    const f0 = vespertop.request({cmd: 'state'}).frame;
    function tick(t) { ++n; if (t - t0 < ${seconds * 1000}) requestAnimationFrame(tick);
      else resolve({ raf: n / ((t - t0) / 1000), game: (vespertop.request({cmd: 'state'}).frame - f0) / ((t - t0) / 1000) }); }
    requestAnimationFrame(tick);
  })`);
  const t = await page.request({ cmd: 'frame_times' });
  return { ...r, meanMs: t.meanMs, longestMs: t.longestMs };
}

async function waitBoard(page) {
  await page.until(`(() => { const s = vespertop.request({cmd: 'state'}); return s.scene === 'Play' && s.play.touch_Key && !s.play.boardBusy; })()`, 60000, 'the board to take a move');
}

// The desktop build on the same scene: the same save fields, a clearing drag, frames drawn offscreen
// at the phone's pixels; milliseconds a frame.
async function desktopFrameMs() {
  if (!fs.existsSync(desktop)) return null;
  const data = fs.mkdtempSync('/tmp/vespertop-figures-');
  const game = spawn(desktop, ['--automation', '--render', '--size', '824x1830', '--data-dir', data], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: game.stdout });
  const replies = [];
  let waiting = null;
  lines.on('line', (l) => { if (waiting) { const w = waiting; waiting = null; w(JSON.parse(l)); } else replies.push(l); });
  const ask = (req) => new Promise((resolve) => { waiting = resolve; game.stdin.write(JSON.stringify(req) + '\n'); });
  await ask({ cmd: 'set_save', fields: sevenEnemies });
  await ask({ cmd: 'save' });
  await ask({ cmd: 'load', scene: 'Play' });
  await ask({ cmd: 'wait_input', timeout: 30 });
  // The stage's enemies walk in while the board opens.
  await ask({ cmd: 'step', seconds: 3 });
  await ask({ cmd: 'wait_input', timeout: 30 });
  const state = await ask({ cmd: 'state' });
  const enemies = state.enemies.filter((e) => e).length;
  const drag = findClearingDrag(boardOf(state.tiles));
  if (!drag) throw new Error('desktop: no line on the board clears a run');
  await ask({ cmd: 'drag', from: drag.from, to: drag.to });
  const t0 = process.hrtime.bigint();
  const stepped = await ask({ cmd: 'step', seconds: 2 });
  const ms = Number(process.hrtime.bigint() - t0) / 1e6 / stepped.frames;
  await ask({ cmd: 'quit' });
  fs.rmSync(data, { recursive: true, force: true });
  return { ms, enemies };
}

async function main() {
  // Headless Chromium draws WebGL on the processor: the figures below move with the machine's load.
  const os = require('os');
  console.log(`machine: ${os.cpus().length} processors, load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}`);
  // The download.
  let total = 0;
  const sizes = [];
  for (const f of ['vespertop.wasm', 'vespertop.js', 'vespertop.data']) {
    const bytes = fs.readFileSync(path.join(folder, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    total += gz;
    sizes.push(`${f} ${(bytes.length / 1e6).toFixed(2)} MB raw, ${(gz / 1e6).toFixed(3)} MB gzipped`);
  }
  console.log('download: ' + sizes.join('; '));
  console.log(`download: ${(total / 1e6).toFixed(3)} MB gzipped in all (.wasm + .js + .data)`);

  const { server, url } = await serve();
  try {
    // The first frame, in a new profile each time (nothing cached), then again in the same one.
    const cold = [];
    for (let i = 0; i < 3; ++i) {
      const browser = Browser.launch();
      const page = await phone(browser);
      cold.push(await firstFrame(page, url));
      await browser.close();
    }
    const browser = Browser.launch();
    const page = await phone(browser);
    await firstFrame(page, url);
    await sleep(500);
    const warm = await firstFrame(page, url);
    console.log(`first frame after navigation: ${median(cold).toFixed(0)} ms on a first visit (median of ${cold.map((x) => x.toFixed(0)).join(', ')}), ${warm.toFixed(0)} ms on a later one`);

    // The menu, standing.
    await sleep(1000);
    const menu = await rate(page, 4);
    console.log(`menu: ${menu.raf.toFixed(1)} animation frames/s, ${menu.game.toFixed(1)} game frames/s, ${(1000 / menu.raf).toFixed(1)} ms apart; a game frame ${menu.meanMs.toFixed(2)} ms in the page's thread (longest ${menu.longestMs.toFixed(1)} ms)`);

    // A turn with seven enemies.
    await page.request({ cmd: 'set_save', fields: sevenEnemies });
    await page.request({ cmd: 'save' });
    await page.until('vespertop.storageIdle()', 10000);
    await firstFrame(page, url + '?scene=Play');
    await waitBoard(page);
    await sleep(3000);  // the stage's enemies walk in while the board opens
    await waitBoard(page);
    const state = await page.request({ cmd: 'state' });
    const enemies = state.enemies.filter((e) => e).length;
    const drag = findClearingDrag(boardOf(state.tiles));
    if (!drag) throw new Error('no line on the board clears a run');
    const from = await page.request({ cmd: 'where', cell: drag.from });
    const to = await page.request({ cmd: 'where', cell: drag.to, depth: -2 });
    await page.drag(from, to, 16);
    const turn = await rate(page, 2);
    console.log(`turn with ${enemies} enemies: ${turn.raf.toFixed(1)} animation frames/s, ${turn.game.toFixed(1)} game frames/s, ${(1000 / turn.raf).toFixed(1)} ms apart; a game frame ${turn.meanMs.toFixed(2)} ms in the page's thread (longest ${turn.longestMs.toFixed(1)} ms)`);
    await browser.close();

    const d = await desktopFrameMs();
    if (d)
      console.log(`desktop build, same turn (${d.enemies} enemies, software renderer offscreen at 824 x 1830): a frame ${d.ms.toFixed(2)} ms, against ${turn.meanMs.toFixed(2)} ms in the browser`);
    else
      console.log(`desktop build: ${desktop} is missing (bash tools/build.sh release)`);
  } finally {
    server.kill();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
