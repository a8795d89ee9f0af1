// Runs before the game's own start-up, inside the module.
(function() {
  // ?args=--seed%201%20--autoplay passes the shell's flags, as on the command line.
  if (typeof location !== 'undefined' && typeof URLSearchParams !== 'undefined') {
    var args = new URLSearchParams(location.search).get('args');
    if (args) Module['arguments'] = args.trim().split(/\s+/);
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    // The player's data folder lives in IndexedDB: mounted and read in before main() opens it.
    FS.mkdir('/persistent');
    FS.mount(IDBFS, {}, '/persistent');
    addRunDependency('sniper-storage');
    FS.syncfs(true, function(err) {
      if (err) console.error('sniper: could not read the player\'s data from the browser: ' + err);
      removeRunDependency('sniper-storage');
    });
  });

  // A page that embeds the game may adjust its packed files before the game starts (the web test
  // points the promotion records at its loopback server): window.sniperPrepareFiles(FS).
  var started = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function() {
    if (typeof window !== 'undefined' && typeof window['sniperPrepareFiles'] === 'function') {
      try {
        window['sniperPrepareFiles'](FS);
      } catch (e) {
        console.error('sniper: the page could not prepare the files: ' + e);
      }
    }
    if (started) started();
  };

  // Browsers keep sound off until the person touches the page: the first touch, click or key
  // resumes every audio context the game made (and any made later resume on the next one).
  var unlock = function() {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var i in AL.contexts) {
        var c = AL.contexts[i];
        if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
      }
    }
    // A phone in a browser turns freely; ask for landscape where the browser allows it.
    try {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
    } catch (e) {}
  };
  if (typeof window !== 'undefined' && typeof document !== 'undefined') {
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, unlock, {capture: true, passive: true});
    });
  }
})();
