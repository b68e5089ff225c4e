// Low-poly building blocks in the game's axes (left-handed: +X right, +Y up, +Z forward, metres; Euler degrees
// applied roll, then pitch, then yaw). Shapes are flat-shaded: every triangle carries its face normal.

const D2R = Math.PI / 180;

// Rotation matrix (rows) of game Euler angles: R = yaw(Y) · pitch(X) · roll(Z).
export function eulerMatrix([x, y, z] = [0, 0, 0]) {
  const cx = Math.cos(x * D2R), sx = Math.sin(x * D2R);
  const cy = Math.cos(y * D2R), sy = Math.sin(y * D2R);
  const cz = Math.cos(z * D2R), sz = Math.sin(z * D2R);
  // Left-handed rotations: positive angles turn clockwise looking down the axis (as the engine's quaternions).
  const rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]];
  const ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]];
  const rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]];
  return mul(ry, mul(rx, rz));
}

function mul(a, b) {
  const r = [[0, 0, 0], [0, 0, 0], [0, 0, 0]];
  for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) for (let k = 0; k < 3; k++) r[i][j] += a[i][k] * b[k][j];
  return r;
}

function apply(m, v) {
  return [m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
    m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]];
}

// Quaternion [x, y, z, w] of game Euler angles, in the engine's convention (q = yaw · pitch · roll).
export function eulerQuaternion([x, y, z] = [0, 0, 0]) {
  const axis = (deg, ax) => {
    const h = deg * D2R / 2;
    const q = [0, 0, 0, Math.cos(h)];
    q[ax] = Math.sin(h);
    return q;
  };
  const qmul = (a, b) => [a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
    a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0], a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
    a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]];
  return qmul(axis(y, 1), qmul(axis(x, 0), axis(z, 2)));
}

// A bag of triangles per material: [{material, tris: [[a, b, c], ...]}], each corner [x, y, z]; triangles wind
// so that cross(b − a, c − a) points out of the surface.
export class Shape {
  constructor() {
    this.groups = new Map();
  }

  tri(material, a, b, c) {
    if (!this.groups.has(material)) this.groups.set(material, []);
    this.groups.get(material).push([a, b, c]);
  }

  quad(material, a, b, c, d) {
    this.tri(material, a, b, c);
    this.tri(material, a, c, d);
  }

  // Adds triangles made in a local frame, placed at `at` with Euler `euler` and scaled by `scale` first.
  place(material, tris, at = [0, 0, 0], euler = [0, 0, 0], scale = [1, 1, 1]) {
    const m = eulerMatrix(euler);
    const mirrored = scale[0] * scale[1] * scale[2] < 0;
    for (const t of tris) {
      const p = t.map((v) => {
        const r = apply(m, [v[0] * scale[0], v[1] * scale[1], v[2] * scale[2]]);
        return [r[0] + at[0], r[1] + at[1], r[2] + at[2]];
      });
      if (mirrored) this.tri(material, p[0], p[2], p[1]);
      else this.tri(material, p[0], p[1], p[2]);
    }
    return this;
  }

  // A box of size s centred at c; `top` scales the top face (x, z) for tapered shapes.
  box(material, c, s, opts = {}) {
    return this.place(material, boxTris(s, opts.top ?? [1, 1]).map(fixWinding), c, opts.euler, opts.scale);
  }

  // A prism along Y: radius r (rTop at the top, 0 for a cone), height h, centred at c.
  cylinder(material, c, r, h, opts = {}) {
    return this.place(material, cylinderTris(r, opts.rTop ?? r, h, opts.segments ?? 8, opts.caps ?? true), c,
      opts.euler, opts.scale);
  }

  // A faceted ellipsoid with radii rad.
  sphere(material, c, rad, opts = {}) {
    return this.place(material, sphereTris(opts.segments ?? 8, opts.rings ?? 5), c, opts.euler,
      [rad[0], rad[1], rad[2]]);
  }
}

function boxTris([sx, sy, sz], [tx, tz]) {
  const x = sx / 2, y = sy / 2, z = sz / 2;
  const b = [[-x, -y, -z], [x, -y, -z], [x, -y, z], [-x, -y, z]];
  const t = [[-x * tx, y, -z * tz], [x * tx, y, -z * tz], [x * tx, y, z * tz], [-x * tx, y, z * tz]];
  const tris = [];
  const quad = (a, bb, c, d) => tris.push([a, bb, c], [a, c, d]);
  // Left-handed: looking at a face from outside, corners go clockwise for cross(b − a, c − a) to point out.
  quad(b[0], b[1], b[2], b[3]);  // bottom
  quad(t[0], t[3], t[2], t[1]);  // top
  quad(b[3], b[2], t[2], t[3]);  // front (+Z)
  quad(b[1], b[0], t[0], t[1]);  // back
  quad(b[2], b[1], t[1], t[2]);  // right (+X)
  quad(b[0], b[3], t[3], t[0]);  // left
  return tris;
}

function cylinderTris(r, rTop, h, n, caps) {
  const tris = [];
  const y0 = -h / 2, y1 = h / 2;
  for (let i = 0; i < n; i++) {
    const a0 = (i / n) * 2 * Math.PI, a1 = ((i + 1) / n) * 2 * Math.PI;
    const p = (rad, a, y) => [Math.sin(a) * rad, y, Math.cos(a) * rad];
    const b0 = p(r, a0, y0), b1 = p(r, a1, y0), t0 = p(rTop, a0, y1), t1 = p(rTop, a1, y1);
    if (rTop > 0) tris.push([b0, b1, t1], [b0, t1, t0]);
    else tris.push([b0, b1, t0]);
    if (caps) {
      tris.push([[0, y0, 0], b1, b0]);
      if (rTop > 0) tris.push([[0, y1, 0], t0, t1]);
    }
  }
  return tris.map(fixWinding);
}

function sphereTris(n, rings) {
  const tris = [];
  const p = (i, j) => {
    const th = (j / rings) * Math.PI, ph = (i / n) * 2 * Math.PI;
    return [Math.sin(th) * Math.sin(ph) * 0.5, Math.cos(th) * 0.5, Math.sin(th) * Math.cos(ph) * 0.5];
  };
  for (let j = 0; j < rings; j++)
    for (let i = 0; i < n; i++) {
      const a = p(i, j), b = p(i + 1, j), c = p(i + 1, j + 1), d = p(i, j + 1);
      if (j > 0) tris.push([a, b, c]);
      if (j < rings - 1) tris.push([a, c, d]);
    }
  return tris.map(fixWinding);
}

// Turns a triangle of a shape around the origin's Y axis so its normal points away from the axis (or the centre).
function fixWinding(t) {
  const [a, b, c] = t;
  const n = cross(sub(b, a), sub(c, a));
  const centroid = [(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3];
  return dot(n, centroid) >= 0 ? t : [a, c, b];
}

export const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
export const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
export const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
