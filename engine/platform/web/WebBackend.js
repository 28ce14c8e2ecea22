// The page side of the web backend, run before the game's main: the content root, and the
// store's folder /prefs kept in IndexedDB. Main waits until the stored files are loaded; a
// browser without IndexedDB (a private window, storage switched off) leaves the folder in
// memory and tells the backend why (Module.didoziStoreProblem), which logs it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['DIDOZI_CONTENT'] = '/content';
  FS.mkdir('/prefs');
  var haveIdb = false;
  try { haveIdb = typeof indexedDB !== 'undefined' && indexedDB !== null; } catch (e) { }
  if (!haveIdb) {
    Module.didoziStoreProblem = 'no IndexedDB';
    return;
  }
  FS.mount(IDBFS, {}, '/prefs');
  addRunDependency('didozi-store');
  FS.syncfs(true, function (err) {
    if (err) Module.didoziStoreProblem = String(err && err.message || err);
    removeRunDependency('didozi-store');
  });
});

// One write-back at a time; a change while one runs is written by another after it.
Module.didoziSyncStore = function () {
  if (Module.didoziStoreProblem) return;
  if (Module.didoziSyncing) { Module.didoziSyncAgain = true; return; }
  Module.didoziSyncing = true;
  FS.syncfs(false, function (err) {
    Module.didoziSyncing = false;
    if (err) console.warn('the store could not be written to IndexedDB: ' + err);
    else Module.didoziSynced = (Module.didoziSynced || 0) + 1;
    if (Module.didoziSyncAgain) { Module.didoziSyncAgain = false; Module.didoziSyncStore(); }
  });
};
// A page being left may never run another frame.
if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', function () { Module.didoziSyncStore(); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.didoziSyncStore();
  });
}
