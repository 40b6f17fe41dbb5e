// Part of vespertop.js, run before the game starts: the save folder lives in the browser's
// storage (IndexedDB). It is read in before main() runs, and written back once after each frame
// in which a save changed a file; one write runs at a time, and a change made while one runs is
// written by another straight after it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('vespertop-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('vespertop: the saved game cannot be read from the browser\'s storage: ' + err);
    removeRunDependency('vespertop-storage');
  });
});

(function () {
  var writing = false, again = false;
  Module.vespertopStorageWrites = 0;
  Module.vespertopSyncStorage = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.error('vespertop: the browser\'s storage did not take the save: ' + err);
      else Module.vespertopStorageWrites++;
      if (again) {
        again = false;
        Module.vespertopSyncStorage();
      }
    });
  };
  Module.vespertopStorageBusy = function () { return writing || again; };
})();
