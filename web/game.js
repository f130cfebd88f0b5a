// Highway Hop's page: checks the browser, keeps a second tab out, loads the
// game with a progress bar, keeps its saves in IndexedDB and tells the game
// what only the page knows (the safe area). The game itself is
// highway-hop.js and .wasm; its assets are highway-hop.data.
'use strict';

(function () {
  // A full-resolution frame on a phone of devicePixelRatio 3 is 9 times the
  // pixels of its CSS size; 2 is as sharp as most eyes tell at arm's length,
  // and fills well under half those pixels, which a phone's GPU can shade
  // at 60 frames a second with the game's lighting and edge smoothing.
  const PIXEL_RATIO_CAP = 2;
  const SAVES = '/saves';
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const began = performance.now();

  function show(text) {
    $('loading').hidden = true;
    const box = $('message');
    box.textContent = text;
    box.hidden = false;
    window.hhMessage = text;
  }

  function progress(fraction, text) {
    $('fill').style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) $('status').textContent = text;
  }

  // The browser's own gestures and menus stay off the game.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // SDL sizes the canvas by devicePixelRatio, read when the window opens and
  // at each resize: the capped ratio is what it reads.
  const ratio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
                Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (ratio && ratio.get) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: () => Math.min(ratio.get.call(window), PIXEL_RATIO_CAP),
    });
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    show('Highway Hop draws with WebGL 2, which this browser does not offer (or has switched off). ' +
         'A recent Chrome, Firefox, Edge or Safari plays it.');
    return;
  }

  // The safe area in the canvas's pixels, measured again when the page
  // changes size or turns.
  let insets = [0, 0, 0, 0];
  function measureInsets() {
    const style = getComputedStyle($('insets'));
    const scale = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    insets = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map((p) => (parseFloat(style[p]) || 0) * scale);
  }
  window.addEventListener('resize', () => requestAnimationFrame(measureInsets));
  window.addEventListener('orientationchange', () => requestAnimationFrame(measureInsets));

  // Saves: the folder is loaded from IndexedDB before the game starts, and
  // written back after any refresh in which one of its files changed, and
  // whenever the page is hidden or left. A tab killed mid-refresh loses that
  // refresh's changes at most.
  let flushedAt = 0;
  let flushing = false;
  let flushAgain = false;
  function newestChange(FS, path) {
    let newest = 0;
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const full = path + '/' + name;
      const stat = FS.stat(full);
      newest = Math.max(newest, stat.mtime.getTime());
      if (FS.isDir(stat.mode)) newest = Math.max(newest, newestChange(FS, full));
    }
    return newest;
  }
  function flush() {
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    const mark = Date.now();
    Module.FS.syncfs(false, (err) => {
      flushing = false;
      if (err) console.error('highway-hop: the saves could not be written to IndexedDB:', err);
      else {
        flushedAt = mark;
        window.hhFlushes = (window.hhFlushes || 0) + 1;
      }
      if (flushAgain) {
        flushAgain = false;
        flush();
      }
    });
  }
  document.addEventListener('visibilitychange', () => { if (document.hidden && Module.FS) flush(); });
  window.addEventListener('pagehide', () => { if (Module.FS) flush(); });

  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir(SAVES);
    FS.mount(Module.IDBFS, {}, SAVES);
    Module.ENV.XDG_DATA_HOME = SAVES + '/data';
    Module.ENV.XDG_CONFIG_HOME = SAVES + '/config';
    Module.ENV.XDG_CACHE_HOME = SAVES + '/cache';
    // The game finds its assets beside its binary, as on the desktop.
    FS.mkdirTree('/game');
    FS.symlink('/game/highway-hop', '/proc/self/exe');
    Module.addRunDependency('saves');
    FS.syncfs(true, (err) => {
      if (err) console.error('highway-hop: the saves could not be read from IndexedDB:', err);
      flushedAt = Date.now();
      Module.removeRunDependency('saves');
    });
  }

  // The two big files, fetched with progress; the script comes last.
  async function fetchAll(names, done) {
    const got = names.map(() => 0);
    const sizes = names.map(() => 0);
    const report = () => {
      const total = sizes.reduce((a, b) => a + b, 0);
      const have = got.reduce((a, b) => a + b, 0);
      progress(total > 0 ? have / total : 0,
               'Loading… ' + (have / 1048576).toFixed(1) + (total > 0 ? ' / ' + (total / 1048576).toFixed(1) : '') + ' MB');
    };
    const buffers = await Promise.all(names.map(async (name, i) => {
      const response = await fetch(name);
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      // A compressed answer's length is not the length read.
      if (!response.headers.get('content-encoding')) sizes[i] = Number(response.headers.get('content-length')) || 0;
      if (!response.body) return response.arrayBuffer();
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        const { done: end, value } = await reader.read();
        if (end) break;
        parts.push(value);
        got[i] += value.length;
        report();
      }
      const whole = new Uint8Array(got[i]);
      let at = 0;
      for (const p of parts) {
        whole.set(p, at);
        at += p.length;
      }
      return whole.buffer;
    }));
    done(buffers);
  }

  function start() {
    fetchAll(['highway-hop.wasm', 'highway-hop.data'], ([wasm, data]) => {
      progress(1, 'Starting…');
      window.Module = Module;
      Module.wasmBinary = wasm;
      Module.getPreloadedPackage = () => data;
      const script = document.createElement('script');
      script.src = 'highway-hop.js';
      script.onerror = () => show('The game could not be loaded. Check the connection and reload.');
      document.body.appendChild(script);
    }).catch((e) => show('The game could not be loaded (' + e.message + '). Check the connection and reload.'));
  }

  const errors = [];
  var Module = {
    canvas,
    preRun: [mountSaves],
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (text.startsWith('highway-hop:')) errors.push(text.slice(13));
      if (text.startsWith('highway-hop: cannot start:')) show('The game could not start: ' + text.slice(27) + '.');
    },
    onAbort: () => show('The game stopped: ' + (errors.join(' ') || 'an internal error') + '. Reload to play again.'),
    hhSafeArea: () => insets,
    hhEndRefresh: () => {
      window.hhRefreshes = (window.hhRefreshes || 0) + 1;
      if (!flushing && newestChange(Module.FS, SAVES) >= flushedAt) flush();
    },
    hhFirstFrame: (gameMs) => {
      measureInsets();
      $('loading').hidden = true;
      canvas.focus();
      window.hhReady = { gameMs, pageMs: performance.now() - began, sinceNavigation: performance.now() };
    },
    hhState: (json) => { stateText = json; },
  };
  let stateText = '{}';
  Object.defineProperty(window, 'hhState', { get: () => JSON.parse(stateText) });

  // Browsers start sound only from a touch or a click.
  const resumeAudio = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown'])
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });

  // Kept for offline starts; a new version is taken on the next start.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch((e) =>
      console.log('highway-hop: no offline start:', e.message)));
  }

  // One copy of the game at a time, as the desktop's folder lock: the saves
  // are one store, and two tabs writing it would lose one's progress.
  if (navigator.locks) {
    navigator.locks.request('highway-hop-saves', { ifAvailable: true }, (lock) => {
      if (!lock) {
        show('Highway Hop is already open in another tab or window. Close it there, then reload this page to play here.');
        return undefined;
      }
      start();
      return new Promise(() => {});  // held for the life of the page
    });
  } else {
    start();
  }
})();
