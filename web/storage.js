// Runs inside the game's module, before it starts (linked with --pre-js).
//
// The data folder (Module.quayStackDataDir, "/data") lives in IndexedDB: it is mounted and loaded
// before main runs, so the game reads the progress of the last visit at its start. The game asks
// for a write-back after every file it writes (engine::BrowserStorage); the page asks too when it
// is hidden or left. Requests made while a write-back runs make one more after it; a write-back
// starts from a later task, between two frames, when every file is whole.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var folder = Module['quayStackDataDir'] || '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('quayStackData');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Quay Stack: the saved progress could not be read:', error);
    removeRunDependency('quayStackData');
  });
});

(function () {
  var running = false;
  var pending = false;

  function writeBack() {
    if (running) {
      pending = true;
      return;
    }
    running = true;
    pending = false;
    FS.syncfs(false, function (error) {
      if (error) console.warn('Quay Stack: the progress could not be saved:', error);
      running = false;
      if (pending) writeBack();
    });
  }

  // From the game, in the middle of a frame: the write-back waits for the frame to end.
  Module['quayStackWriteBack'] = function () {
    if (pending) return;
    pending = true;
    if (!running) setTimeout(writeBack, 0);
  };

  // A page about to be hidden or left writes back at once: no frame is running then.
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') writeBack();
    });
    window.addEventListener('pagehide', writeBack);
  }
})();
