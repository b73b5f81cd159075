// The page's side of the program (emcc --pre-js): its command line, the data folder kept in
// IndexedDB, the download bar until the first frame, the back gesture, the offline cache.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var DATA = '/data';
  var bar = document.getElementById('progress');
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  Module.canvas = canvas;
  // The window fills the page; the game letterboxes its 16:9 picture in it.
  Module.arguments = ['play', '--data-dir', DATA + '/brindlecourse',
                      '--size', Math.max(320, innerWidth) + 'x' + Math.max(180, innerHeight)];
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && bar) bar.value = Number(m[1]) / Number(m[2]);
  };
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };

  // The data folder is IndexedDB's copy, read in before the game starts.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('saved data not read: ' + err);
      removeRunDependency('data');
    });
  });

  // Writes the data folder back; a change during a copy is copied by the next one.
  var copying = false, again = false;
  Module.brindleSaved = 0;
  Module.brindleCopyBack = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('saved data not kept: ' + err);
      else Module.brindleSaved++;
      if (again) { again = false; Module.brindleCopyBack(); }
    });
  };
  // Whether IndexedDB holds all that the game has written.
  Module.brindleCopyIdle = function () { return !copying && !again; };
  addEventListener('pagehide', function () { if (Module.brindleCopyBack) Module.brindleCopyBack(); });

  // The first frame drawn ends the download bar.
  Module.brindleFirstFrame = 0;
  var watch = function () {
    if (typeof Browser !== 'undefined' && Browser.mainLoop && Browser.mainLoop.currentFrameNumber > 0) {
      Module.brindleFirstFrame = performance.now();
      document.body.classList.add('running');
      return;
    }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);

  // The back gesture (and the browser's back button) is the game's back action, Escape.
  history.pushState({ brindle: 1 }, '');
  addEventListener('popstate', function () {
    history.pushState({ brindle: 1 }, '');
    var init = { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true };
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    setTimeout(function () { window.dispatchEvent(new KeyboardEvent('keyup', init)); }, 50);
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch(function (e) {
      console.warn('no offline cache: ' + e);
    });
  }
})();

// One driver command on the running game, as `brindle sim` takes them; what it printed.
Module.brindleCommand = function (line) {
  return Module.ccall('brindle_command', 'string', ['string'], [line]);
};
