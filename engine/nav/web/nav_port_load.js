// Loads the page's WebAssembly navigation module (nav/ beside the page) before the game starts.
// Without it the game still runs: NavMesh::create says why, and soldiers stand where they appear.
(function() {
  if (typeof window === 'undefined' || typeof document === 'undefined') return;  // the game's threads
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    addRunDependency('sniper-nav');
    var at = function(file) { return new URL('nav/' + file, document.baseURI).href; };
    // A module script, brought in from this classic one.
    var load = new Function('url', 'return import(url);');
    var t0 = performance.now();
    load(at('recast-navigation.wasm.js'))
      .then(function(m) { return m['default']({ 'locateFile': at }); })
      .then(function(port) {
        Module['sniperNavPort'] = port;
        Module['sniperNavLoadMs'] = performance.now() - t0;
      })
      .catch(function(e) { console.warn('sniper: no navigation module in this page (' + e + '); soldiers will not walk'); })
      .then(function() { removeRunDependency('sniper-nav'); });
  });
})();
