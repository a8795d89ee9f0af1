// The desktop side of the web test: the native game for reference answers, the promotion server
// on 127.0.0.1, and a loopback port with nothing behind it.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Runs the native game headless with its own empty data folder; the last JSON line it printed.
export function runNative(exe, args) {
  const data = mkdtempSync(join(tmpdir(), 'sniper-web-native-'));
  try {
    const r = spawnSync(exe, ['--headless', '--data-dir', data, ...args], { encoding: 'utf8', timeout: 120000 });
    const line = (r.stdout || '').split('\n').filter((l) => l.startsWith('{')).pop();
    if (!line) throw new Error(`${exe} ${args.join(' ')}: no JSON line (exit ${r.status}): ${(r.stderr || '').slice(-400)}`);
    return JSON.parse(line);
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// Starts tools/promo_server on a free loopback port: { base, stop }.
export function startPromoServer(exe) {
  return new Promise((ok, fail) => {
    const p = spawn(exe, [], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const timer = setTimeout(() => { p.kill(); fail(new Error('promo_server printed no address')); }, 10000);
    p.on('error', (e) => { clearTimeout(timer); fail(e); });
    p.stdout.on('data', (d) => {
      out += d;
      const line = out.split('\n')[0];
      if (out.includes('\n') && /^http:\/\/127\.0\.0\.1:\d+\/?$/.test(line.trim())) {
        clearTimeout(timer);
        const base = line.trim().endsWith('/') ? line.trim() : `${line.trim()}/`;
        ok({ base, stop: () => p.kill('SIGTERM') });
      }
    });
  });
}

// A loopback address where nothing listens (a server that is down).
export function closedAddress() {
  return new Promise((ok) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(`http://127.0.0.1:${port}/`));
    });
  });
}

// How close two answers of --nav-probe are: per query, the farthest a corner of either path lies
// from the other path (metres), and the ratio of their lengths.
export function comparePaths(web, native) {
  const seg = (p, a, b) => {
    const d = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
    const l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const t = l2 > 0 ? Math.max(0, Math.min(1, ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1] + (p[2] - a[2]) * d[2]) / l2)) : 0;
    return Math.hypot(p[0] - a[0] - t * d[0], p[1] - a[1] - t * d[1], p[2] - a[2] - t * d[2]);
  };
  const toLine = (p, line) => (line.length === 1 ? seg(p, line[0], line[0])
    : Math.min(...line.slice(1).map((b, i) => seg(p, line[i], b))));
  let maxDistance = 0, worstRatio = 1, same = 0;
  const n = Math.min(web.paths.length, native.paths.length);
  for (let i = 0; i < n; ++i) {
    const w = web.paths[i], v = native.paths[i];
    if (w.complete === v.complete && w.connected === v.connected) same++;
    if (!w.corners.length || !v.corners.length) continue;
    const d = Math.max(...w.corners.map((c) => toLine(c, v.corners)), ...v.corners.map((c) => toLine(c, w.corners)));
    maxDistance = Math.max(maxDistance, d);
    const ratio = v.length > 0 ? w.length / v.length : 1;
    if (Math.abs(ratio - 1) > Math.abs(worstRatio - 1)) worstRatio = ratio;
  }
  return { queries: n, same_outcome: same, max_point_distance_m: Math.round(maxDistance * 1000) / 1000,
           worst_length_ratio: Math.round(worstRatio * 10000) / 10000 };
}

// How close the crowd walks of two --nav-probe answers are: the farthest apart an agent stands at
// the same step (metres), the largest difference in distance left, and the snapshots where the
// crowd's own states (move state, partial, on the surface, exact estimate) differ.
export function compareCrowd(web, native) {
  const snaps = (p) => (p.crowd || []).filter((c) => c.agents);
  const w = snaps(web), v = snaps(native);
  let maxApart = 0, maxRemaining = 0, differing = 0;
  for (let i = 0; i < Math.min(w.length, v.length); ++i) {
    if (w[i].active !== v[i].active || w[i].agents.length !== v[i].agents.length) { differing++; continue; }
    w[i].agents.forEach((a, k) => {
      const b = v[i].agents[k];
      maxApart = Math.max(maxApart, Math.hypot(...a.position.map((x, j) => x - b.position[j])));
      maxRemaining = Math.max(maxRemaining, Math.abs(a.remaining - b.remaining));
      if (['state', 'partial', 'on_surface', 'exact'].some((f) => a[f] !== b[f])) differing++;
    });
  }
  return { snapshots: Math.min(w.length, v.length), expected: v.length, differing,
           max_apart_m: Math.round(maxApart * 1000) / 1000, max_remaining_diff_m: Math.round(maxRemaining * 1000) / 1000 };
}
