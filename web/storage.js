// Runs inside the game's module, before it starts (linked with --pre-js).
//
// The data folder (Module.quayStackDataDir, "/data") lives in IndexedDB: it is mounted and loaded
// before main runs, so the game reads the progress of the last visit at its start. The game asks
// for a write-back after every file it writes (engine::BrowserStorage). A page hidden or left may
// end without another call: the game first saves what its quit would save, then the folder is
// written back at once. Requests made while a write-back runs make one more after it; a write-back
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

  // Hidden then left (a tab closed) saves once; shown again, the next hide saves again. No frame
  // runs in these events, so the game's save and the write-back see every file whole.
  var saved = false;
  function saveAndWriteBack() {
    if (saved) return;
    saved = true;
    try {
      if (runtimeInitialized && Module['_quaystack_page_hidden']) Module['_quaystack_page_hidden']();
    } catch (error) {
      console.warn('Quay Stack: the game could not save on leaving:', error);
    }
    writeBack();
  }

  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') saveAndWriteBack();
      else saved = false;
    });
    window.addEventListener('pagehide', saveAndWriteBack);
    window.addEventListener('pageshow', function () { saved = false; });
  }
})();
