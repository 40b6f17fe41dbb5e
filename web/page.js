// The page around the game: the module's settings, touch that only the game sees, sound that
// starts with the first touch, the hidden page, the automation hook and the service worker.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');

  // The address's query becomes the game's options: ?seed=3&scene=Play -> --seed 3 --scene Play.
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });

  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  // Browsers keep audio suspended until a gesture, and a touchstart is not one: resume at the end
  // of a touch, a click or a key.
  function resumeAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });
  // The game pauses its clock and music itself when the page is hidden; the audio context is
  // suspended as well, so that nothing at all plays in the background.
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else resumeAudio();
  });

  // No scrolling, zooming, text selection or context menu on a long press: only the game sees
  // the touches.
  function stop(e) { e.preventDefault(); }
  document.addEventListener('contextmenu', stop);
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('selectstart', stop);

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      if (status && text) status.textContent = text.replace(/\(\d+\/\d+\)/, '');
    },
    vespertopStarted: function () {
      if (status) status.remove();
      status = null;
      canvas.focus();
    },
    // When the first picture was shown, in milliseconds after navigation (the start-up figure).
    vespertopFirstFrame: function () {
      window.vespertopFirstFrameMs = performance.now();
    }
  };

  // The automation hook: vespertop.request({cmd: 'state'}) answers as the automation driver
  // does; vespertop.storageIdle() is true when every save has reached the browser's storage.
  window.vespertop = {
    ready: function () { return !!window.vespertopFirstFrameMs; },
    request: function (req) {
      var line = typeof req === 'string' ? req : JSON.stringify(req);
      return JSON.parse(Module.ccall('vespertop_request', 'string', ['string'], [line]));
    },
    storageIdle: function () { return !Module.vespertopStorageBusy(); },
    storageWrites: function () { return Module.vespertopStorageWrites; }
  };

  // Installs to the home screen and starts offline after the first visit.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('vespertop: no offline copy: ' + e);
      });
    });
  }
})();
