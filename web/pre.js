// The page's side of the game's files: the data directory /data lives in the browser's
// IndexedDB. It is read in before the game starts, and written back after every change the
// game makes to it (Module.saveData, called from the game) and when the page is hidden.
Module['arguments'] = ['--data-dir', '/data', '--assets', '/assets'];
// "?seed=N" in the address plays the game `castelli --seed N` plays (the same mazes).
(function () {
  var seed = /[?&]seed=(\d+)/.exec(typeof location == 'object' ? location.search : '');
  if (seed) Module['arguments'].push('--seed', seed[1]);
})();
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('castelli-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('STORAGE: cannot read the saved games and settings: ' + error);
    removeRunDependency('castelli-data');
  });
});

// Copies overlap when changes come quickly: one copy runs at a time, and one more follows it
// if anything changed meanwhile. Module.dataSaved counts the finished copies.
(function () {
  var copying = false;
  var again = false;
  Module['dataSaved'] = 0;
  Module['saveData'] = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('STORAGE: cannot keep the saved games and settings: ' + error);
      else Module['dataSaved']++;
      if (again) {
        again = false;
        Module['saveData']();
      }
    });
  };
  // What the benchmark and the browser test read: frames drawn so far, where a UI element
  // is (frontend/WebProbe.cpp) and the game's state.
  Module['framesDrawn'] = function () {
    return Browser.mainLoop.currentFrameNumber;
  };
  Module['probeUi'] = function (path) {
    return JSON.parse(ccall('castelli_probe_ui', 'string', ['string'], [path]));
  };
  Module['probeState'] = function () {
    return JSON.parse(ccall('castelli_probe_state', 'string', [], []));
  };
})();
