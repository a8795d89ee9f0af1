// The browser's navigation backend, page side: the tiles baked at content time are added to the
// WebAssembly navigation module the page loaded before start-up (nav_port_load.js), and the
// engine's queries and crowd steps are answered there. That module has its own memory: points,
// polygon ids and corridors are copied across on each call. Main thread only, like the native one.
//
// Handles are small positive numbers; 0 means "none". Pointers are into the game's own memory.
mergeInto(LibraryManager.library, {
  $SniperNav: {
    port: function() { return Module['sniperNavPort'] || null; },
    meshes: {},
    crowds: {},
    next: 1,
    failed: function(status) { return ((status >>> 0) & 0x80000000) !== 0; },
    partial: function(status) { return ((status >>> 0) & 0x40) !== 0; },
    vec: function(ptr) { var i = ptr >> 2; return [HEAPF32[i], HEAPF32[i + 1], HEAPF32[i + 2]]; },
    putVec: function(ptr, v) { var i = ptr >> 2; HEAPF32[i] = v.x; HEAPF32[i + 1] = v.y; HEAPF32[i + 2] = v.z; },
    // Polygon ids into an array of the module's own.
    polys: function(R, ptr, count) {
      var a = new R.UnsignedIntArray();
      a.resize(count);
      R.HEAPU32.set(HEAPU32.subarray(ptr >> 2, (ptr >> 2) + count), a.getDataPointer() >> 2);
      return a;
    },
    // One union-find pass over every polygon link: the island of each polygon, by tile and index.
    islands: function(R, nav) {
      var first = [], total = 0, tiles = 0;
      for (var i = 0; i < nav.getMaxTiles(); ++i) {
        first.push(total);
        var t = nav.getTile(i);
        if (R.getPointer(t) && R.getPointer(t.get_header())) { total += t.get_header().get_polyCount(); ++tiles; }
      }
      var parent = new Int32Array(total);
      for (var k = 0; k < total; ++k) parent[k] = k;
      var root = function(x) { while (parent[x] !== x) x = parent[x] = parent[parent[x]]; return x; };
      var salt = new R.UnsignedIntRef(), it = new R.UnsignedIntRef(), ip = new R.UnsignedIntRef();
      var dense = function(ref) { nav.decodePolyId(ref, salt, it, ip); return first[it.get_value()] + ip.get_value(); };
      for (var i = 0; i < nav.getMaxTiles(); ++i) {
        var t = nav.getTile(i);
        if (!R.getPointer(t) || !R.getPointer(t.get_header())) continue;
        var n = t.get_header().get_polyCount();
        for (var p = 0; p < n; ++p) {
          for (var l = t.get_polys(p).get_firstLink() >>> 0; l !== 0xffffffff; ) {
            var link = t.get_links(l);
            var a = root(first[i] + p), b = root(dense(link.get_ref()));
            if (a !== b) parent[a] = b;
            l = link.get_next() >>> 0;
          }
        }
      }
      var island = new Int32Array(total), ids = {}, count = 0;
      for (var k = 0; k < total; ++k) {
        var r = root(k);
        if (ids[r] === undefined) ids[r] = count++;
        island[k] = ids[r];
      }
      return { island: island, dense: dense, polygons: total, tiles: tiles, count: count };
    },
  },

  // > 0: the mesh's handle. 0: the page has no navigation module. -1: the tile grid does not fit
  // polygon ids. -2 - i: tile i was refused. `info` gets polygons, tiles and islands.
  sniper_nav_mesh_create__deps: ['$SniperNav'],
  sniper_nav_mesh_create: function(orig, tileWidth, tileDepth, maxTiles, maxPolys, tilePtrs, tileSizes, count, info) {
    var R = SniperNav.port();
    if (!R) return 0;
    var nav = new R.NavMesh();
    var params = new R.dtNavMeshParams();
    var o = SniperNav.vec(orig);
    for (var i = 0; i < 3; ++i) params.set_orig(i, o[i]);
    params.set_tileWidth(tileWidth);
    params.set_tileHeight(tileDepth);
    params.set_maxTiles(maxTiles);
    params.set_maxPolys(maxPolys);
    var ok = nav.initTiled(params);
    R.destroy(params);
    if (!ok) { nav.destroy(); return -1; }
    var kept = [];
    var tileRef = new R.UnsignedIntRef();
    for (var i = 0; i < count; ++i) {
      var ptr = HEAPU32[(tilePtrs >> 2) + i], size = HEAPU32[(tileSizes >> 2) + i];
      var bytes = new R.UnsignedCharArray();
      bytes.resize(size);
      R.HEAPU8.set(HEAPU8.subarray(ptr, ptr + size), bytes.getDataPointer());
      kept.push(bytes);  // the mesh reads the tile in place: kept until the mesh goes
      if (SniperNav.failed(nav.addTile(bytes, 0, 0, tileRef))) {
        nav.destroy();
        R.destroy(tileRef);
        kept.forEach(function(b) { b.free(); R.destroy(b); });
        return -2 - i;
      }
    }
    R.destroy(tileRef);
    var query = new R.NavMeshQuery();
    query.init(nav, 4096);
    var islands = SniperNav.islands(R, nav);
    var h = SniperNav.next++;
    SniperNav.meshes[h] = { R: R, nav: nav, query: query, filter: new R.dtQueryFilter(), tiles: kept, islands: islands,
                            ref: new R.UnsignedIntRef(), point: new R.Vec3(), over: new R.BoolRef(), count: new R.IntRef() };
    HEAP32[info >> 2] = islands.polygons;
    HEAP32[(info >> 2) + 1] = islands.tiles;
    HEAP32[(info >> 2) + 2] = islands.count;
    return h;
  },

  sniper_nav_mesh_destroy__deps: ['$SniperNav'],
  sniper_nav_mesh_destroy: function(h) {
    var m = SniperNav.meshes[h];
    if (!m) return;
    delete SniperNav.meshes[h];
    var R = m.R;
    m.query.destroy();
    m.nav.destroy();
    m.tiles.forEach(function(b) { b.free(); R.destroy(b); });
    [m.filter, m.ref, m.point, m.over, m.count].forEach(function(o) { R.destroy(o); });
  },

  // 1 and the point and its polygon, or 0 when no surface is within the box.
  sniper_nav_nearest__deps: ['$SniperNav'],
  sniper_nav_nearest: function(h, p, ext, out, outRef) {
    var m = SniperNav.meshes[h];
    if (!m) return 0;
    var st = m.query.findNearestPoly(SniperNav.vec(p), SniperNav.vec(ext), m.filter, m.ref, m.point, m.over);
    var ref = m.ref.get_value() >>> 0;
    if (SniperNav.failed(st) || !ref) return 0;
    SniperNav.putVec(out, m.point);
    HEAPU32[outRef >> 2] = ref;
    return 1;
  },

  sniper_nav_connected__deps: ['$SniperNav'],
  sniper_nav_connected: function(h, a, b) {
    var m = SniperNav.meshes[h];
    if (!m || !m.nav.isValidPolyRef(a) || !m.nav.isValidPolyRef(b)) return 0;
    var isl = m.islands;
    return isl.island[isl.dense(a >>> 0)] === isl.island[isl.dense(b >>> 0)] ? 1 : 0;
  },

  // The polygon corridor from a to b into `out` (at most `max`); returns its length, and in
  // `flags` 1 when the search failed, 2 when the result is partial.
  sniper_nav_find_path__deps: ['$SniperNav'],
  sniper_nav_find_path: function(h, aRef, bRef, a, b, out, max, flags) {
    var m = SniperNav.meshes[h];
    HEAP32[flags >> 2] = 1;
    if (!m) return 0;
    var R = m.R;
    var path = new R.UnsignedIntArray();
    path.resize(max);
    var st = m.query.findPath(aRef >>> 0, bRef >>> 0, SniperNav.vec(a), SniperNav.vec(b), m.filter, path, max);
    var n = path.get_size();
    if (n > max) n = max;
    if (!SniperNav.failed(st)) {
      HEAPU32.set(R.HEAPU32.subarray(path.getDataPointer() >> 2, (path.getDataPointer() >> 2) + n), out >> 2);
      HEAP32[flags >> 2] = SniperNav.partial(st) ? 2 : 0;
    } else {
      n = 0;
    }
    path.free();
    R.destroy(path);
    return n;
  },

  sniper_nav_closest_on_poly__deps: ['$SniperNav'],
  sniper_nav_closest_on_poly: function(h, ref, p, out) {
    var m = SniperNav.meshes[h];
    if (!m) return 0;
    if (SniperNav.failed(m.query.closestPointOnPoly(ref >>> 0, SniperNav.vec(p), m.point, m.over))) return 0;
    SniperNav.putVec(out, m.point);
    return 1;
  },

  // Corners of the straight path through `count` polygons into `out` (3 floats each, at most
  // `max`); returns how many, or -1 when it fails.
  sniper_nav_straight_path__deps: ['$SniperNav'],
  sniper_nav_straight_path: function(h, start, end, polys, count, out, max) {
    var m = SniperNav.meshes[h];
    if (!m) return -1;
    var R = m.R;
    var corridor = SniperNav.polys(R, polys, count);
    var verts = new R.FloatArray(), vflags = new R.UnsignedCharArray(), vrefs = new R.UnsignedIntArray();
    verts.resize(3 * max); vflags.resize(max); vrefs.resize(max);
    var st = m.query.findStraightPath(SniperNav.vec(start), SniperNav.vec(end), corridor, verts, vflags, vrefs, m.count, max, 0);
    var n = SniperNav.failed(st) ? -1 : Math.min(m.count.get_value(), max);
    if (n > 0) HEAPF32.set(R.HEAPF32.subarray(verts.getDataPointer() >> 2, (verts.getDataPointer() >> 2) + 3 * n), out >> 2);
    [corridor, verts, vflags, vrefs].forEach(function(o) { o.free(); R.destroy(o); });
    return n;
  },

  // ---- the crowd ----
  // `layout`: where the agent's fields lie that the module's bindings do not reach (the same
  // Detour structures in the same 32-bit layout): partial, the corridor's position, target, path
  // pointer and path length, and npos (to check the layout against the bindings).
  sniper_nav_crowd_create__deps: ['$SniperNav'],
  sniper_nav_crowd_create: function(h, maxAgents, maxRadius, velBias, divs, rings, depth, layout) {
    var m = SniperNav.meshes[h];
    if (!m) return 0;
    var R = m.R;
    var crowd = new R.dtCrowd();
    if (!crowd.init(maxAgents, maxRadius, m.nav.getNavMesh())) { R.destroy(crowd); return 0; }
    var avoid = crowd.getObstacleAvoidanceParams(0);
    var mine = new R.dtObstacleAvoidanceParams();
    ['weightDesVel', 'weightCurVel', 'weightSide', 'weightToi', 'horizTime', 'gridSize'].forEach(function(k) {
      mine['set_' + k](avoid['get_' + k]());
    });
    mine.set_velBias(velBias);
    mine.set_adaptiveDivs(divs);
    mine.set_adaptiveRings(rings);
    mine.set_adaptiveDepth(depth);
    crowd.setObstacleAvoidanceParams(0, mine);
    R.destroy(mine);
    var L = [];
    for (var i = 0; i < 6; ++i) L.push(HEAP32[(layout >> 2) + i]);
    var c = SniperNav.next++;
    SniperNav.crowds[c] = { R: R, mesh: m, crowd: crowd, params: new R.dtCrowdAgentParams(), debug: null,
                            layout: { partial: L[0], pos: L[1], target: L[2], path: L[3], npath: L[4], npos: L[5] },
                            checked: false, raw: false };
    return c;
  },

  sniper_nav_crowd_destroy__deps: ['$SniperNav'],
  sniper_nav_crowd_destroy: function(c) {
    var k = SniperNav.crowds[c];
    if (!k) return;
    delete SniperNav.crowds[c];
    k.R.destroy(k.params);
    k.R.destroy(k.crowd);
  },

  // p: radius, height, max acceleration, max speed, collision range, path optimisation range (floats)
  sniper_nav_crowd_add__deps: ['$SniperNav', '$SniperNavParams'],
  sniper_nav_crowd_add: function(c, pos, p, updateFlags) {
    var k = SniperNav.crowds[c];
    if (!k) return -1;
    return k.crowd.addAgent(SniperNav.vec(pos), SniperNavParams(k, p, updateFlags));
  },
  $SniperNavParams: function(k, p, updateFlags) {
    var d = k.params, i = p >> 2;
    d.set_radius(HEAPF32[i]); d.set_height(HEAPF32[i + 1]); d.set_maxAcceleration(HEAPF32[i + 2]);
    d.set_maxSpeed(HEAPF32[i + 3]); d.set_collisionQueryRange(HEAPF32[i + 4]);
    d.set_pathOptimizationRange(HEAPF32[i + 5]); d.set_separationWeight(0);
    d.set_updateFlags(updateFlags); d.set_obstacleAvoidanceType(0); d.set_queryFilterType(0);
    return d;
  },
  sniper_nav_crowd_set_params__deps: ['$SniperNav', '$SniperNavParams'],
  sniper_nav_crowd_set_params: function(c, slot, p, updateFlags) {
    var k = SniperNav.crowds[c];
    if (k) k.crowd.updateAgentParameters(slot, SniperNavParams(k, p, updateFlags));
  },
  sniper_nav_crowd_remove__deps: ['$SniperNav'],
  sniper_nav_crowd_remove: function(c, slot) { var k = SniperNav.crowds[c]; if (k) k.crowd.removeAgent(slot); },
  sniper_nav_crowd_request_move__deps: ['$SniperNav'],
  sniper_nav_crowd_request_move: function(c, slot, ref, pos) {
    var k = SniperNav.crowds[c];
    return k && k.crowd.requestMoveTarget(slot, ref >>> 0, SniperNav.vec(pos)) ? 1 : 0;
  },
  sniper_nav_crowd_reset_move__deps: ['$SniperNav'],
  sniper_nav_crowd_reset_move: function(c, slot) { var k = SniperNav.crowds[c]; if (k) k.crowd.resetMoveTarget(slot); },
  sniper_nav_crowd_update__deps: ['$SniperNav'],
  sniper_nav_crowd_update: function(c, dt) {
    var k = SniperNav.crowds[c];
    if (!k) return;
    if (!k.debug) k.debug = k.R.wrapPointer(0, k.R.dtCrowdAgentDebugInfo);
    k.crowd.update(dt, k.debug);
  },
  sniper_nav_crowd_active_count__deps: ['$SniperNav'],
  sniper_nav_crowd_active_count: function(c) {
    var k = SniperNav.crowds[c];
    if (!k) return 0;
    var n = 0;
    for (var i = 0; i < k.crowd.getAgentCount(); ++i) if (k.crowd.getAgent(i).get_active()) ++n;
    return n;
  },

  // One agent's state in one call. f (28 floats): npos 0-2, vel 3-5, corridor position 6-8,
  // corridor target 9-11, radius 12, corner points 13-24. i (10 ints): active, state, partial,
  // target state, corner count, corner flags (4), first corridor polygon. Returns the corridor's
  // length, and copies up to `max` of its polygons into `path` when that is not 0.
  sniper_nav_crowd_agent__deps: ['$SniperNav'],
  sniper_nav_crowd_agent: function(c, slot, f, i, path, max) {
    var k = SniperNav.crowds[c];
    if (!k) return 0;
    var R = k.R, a = k.crowd.getAgent(slot), L = k.layout;
    var base = R.getPointer(a), fi = f >> 2, ii = i >> 2;
    if (!k.checked) {
      // The raw fields are read only where the bindings agree with them on the agent's position.
      var q = (base + L.npos) >> 2;
      k.raw = R.HEAPF32[q] === a.get_npos(0) && R.HEAPF32[q + 2] === a.get_npos(2) && a.get_active();
      k.checked = a.get_active();
    }
    for (var j = 0; j < 3; ++j) {
      HEAPF32[fi + j] = a.get_npos(j);
      HEAPF32[fi + 3 + j] = a.get_vel(j);
    }
    for (var j = 0; j < 12; ++j) HEAPF32[fi + 13 + j] = a.get_cornerVerts(j);
    HEAPF32[fi + 12] = a.get_params().get_radius();
    var nc = a.get_ncorners();
    HEAP32[ii] = a.get_active() ? 1 : 0;
    HEAP32[ii + 1] = a.get_state();
    HEAP32[ii + 3] = a.get_targetState();
    HEAP32[ii + 4] = nc;
    for (var j = 0; j < 4; ++j) HEAP32[ii + 5 + j] = a.get_cornerFlags(j);
    var n = 0;
    if (k.raw) {
      HEAP32[ii + 2] = R.HEAPU8[base + L.partial];
      for (var j = 0; j < 3; ++j) {
        HEAPF32[fi + 6 + j] = R.HEAPF32[((base + L.pos) >> 2) + j];
        HEAPF32[fi + 9 + j] = R.HEAPF32[((base + L.target) >> 2) + j];
      }
      var pathPtr = R.HEAPU32[(base + L.path) >> 2];
      n = R.HEAP32[(base + L.npath) >> 2];
      HEAPU32[ii + 9] = n > 0 ? R.HEAPU32[pathPtr >> 2] : 0;
      if (path && n > 0) HEAPU32.set(R.HEAPU32.subarray(pathPtr >> 2, (pathPtr >> 2) + Math.min(n, max)), path >> 2);
    } else {
      HEAP32[ii + 2] = 0;
      for (var j = 0; j < 3; ++j) { HEAPF32[fi + 6 + j] = a.get_npos(j); HEAPF32[fi + 9 + j] = a.get_targetPos(j); }
      HEAPU32[ii + 9] = a.get_targetRef() >>> 0;
    }
    return n;
  },

  // Stops the agent dead: every velocity to zero.
  sniper_nav_crowd_halt__deps: ['$SniperNav'],
  sniper_nav_crowd_halt: function(c, slot) {
    var k = SniperNav.crowds[c];
    if (!k) return;
    var a = k.crowd.getEditableAgent(slot);
    for (var j = 0; j < 3; ++j) { a.set_vel(j, 0); a.set_nvel(j, 0); a.set_dvel(j, 0); }
  },

  // Slides a walking agent along the surface toward p. Within its first corridor polygon the path
  // stays as it is; further on the agent is put there and its move asked for again.
  sniper_nav_crowd_nudge__deps: ['$SniperNav'],
  sniper_nav_crowd_nudge: function(c, slot, p, ext) {
    var k = SniperNav.crowds[c];
    if (!k) return;
    var R = k.R, m = k.mesh, a = k.crowd.getEditableAgent(slot);
    if (a.get_state() !== 1) return;
    var target = p ? SniperNav.vec(p) : null;
    var base = R.getPointer(a), L = k.layout;
    var first = k.raw ? R.HEAPU32[R.HEAPU32[(base + L.path) >> 2] >> 2] : 0;
    var from = [a.get_npos(0), a.get_npos(1), a.get_npos(2)];
    var visited = new R.UnsignedIntArray();
    visited.resize(16);
    var st = first ? m.query.moveAlongSurface(first, from, target, m.filter, m.point, visited, 16) : 0x80000000;
    var last = visited.get_size() > 0 ? visited.get(visited.get_size() - 1) >>> 0 : 0;
    var moved = [m.point.get_x(), m.point.get_y(), m.point.get_z()];
    visited.free();
    R.destroy(visited);
    if (!SniperNav.failed(st) && last === first) {
      for (var j = 0; j < 3; ++j) { a.set_npos(j, moved[j]); R.HEAPF32[((base + L.pos) >> 2) + j] = moved[j]; }
      return;
    }
    var state = a.get_targetState(), ref = a.get_targetRef() >>> 0;
    var goal = [a.get_targetPos(0), a.get_targetPos(1), a.get_targetPos(2)];
    var utils = new R.CrowdUtils();
    utils.agentTeleport(k.crowd, slot, target, SniperNav.vec(ext), m.filter);
    R.destroy(utils);
    if (state !== 0 && ref) k.crowd.requestMoveTarget(slot, ref, goal);
  },
});
