// The game's models. Each is a list of root nodes {name, at, euler, shape, children}; node names are the ones
// content looks up ("models/copter_gunship:MainRotor"), and node positions match where the prefabs place the
// objects that stand in for them.
import { Shape } from './lowpoly.mjs';

export const palette = {
  olive: [0.357, 0.42, 0.227],
  oliveDark: [0.271, 0.31, 0.18],
  sand: [0.76, 0.66, 0.45],
  tan: [0.561, 0.522, 0.4],
  tanDark: [0.431, 0.4, 0.314],
  khaki: [0.659, 0.604, 0.416],
  skin: [0.851, 0.647, 0.478],
  boot: [0.18, 0.165, 0.141],
  red: [0.702, 0.149, 0.118],
  blue: [0.184, 0.373, 0.702],
  navy: [0.15, 0.2, 0.3],
  steel: [0.231, 0.247, 0.267],
  black: [0.137, 0.137, 0.137],
  glass: [0.169, 0.227, 0.282],
  wood: [0.42, 0.306, 0.18],
  leaf: [0.247, 0.478, 0.173],
  leafDark: [0.18, 0.38, 0.13],
  coconut: [0.353, 0.267, 0.133],
  splinter: [0.62, 0.5, 0.33],
  rock: [0.49, 0.451, 0.408],
  rockDark: [0.39, 0.36, 0.33],
  burnt: [0.13, 0.13, 0.11],
  burntDark: [0.075, 0.075, 0.075],
  white: [0.9, 0.9, 0.88],
  hull: [0.85, 0.86, 0.88],
  stripe: [0.8, 0.25, 0.12],
  tarp: [0.42, 0.451, 0.286],
  glove: [0.25, 0.22, 0.18],
  gold: [0.45, 0.36, 0.16],
  goldDark: [0.3, 0.24, 0.1],
  gunmetal: [0.33, 0.35, 0.37],
  laserBody: [0.165, 0.176, 0.2],
  laserMetal: [0.722, 0.745, 0.776],
  laserLens: [1, 0.231, 0.184],
  plank: [0.541, 0.427, 0.247],
  plankDark: [0.43, 0.33, 0.19],
  thatch: [0.749, 0.639, 0.353],
  concrete: [0.604, 0.604, 0.58],
  bamboo: [0.643, 0.514, 0.31],
  corrugated: [0.482, 0.541, 0.58],
  corrugatedDark: [0.416, 0.467, 0.502],
  hullGrey: [0.357, 0.392, 0.439],
  deck: [0.5, 0.47, 0.42],
  sleeve: [0.33, 0.36, 0.25],
};

const X90 = [90, 0, 0];
const Z90 = [0, 0, 90];

// --- Copters -------------------------------------------------------------------------------------------------

function rotorMain(blades, radius, material = 'black') {
  const s = new Shape();
  s.cylinder('steel', [0, 0, 0], 0.28, 0.14, { segments: 8 });
  for (let i = 0; i < blades; i++) {
    const yaw = (360 / blades) * i;
    s.box(material, [0, 0.03, 0], [radius * 2, 0.05, 0.34], { euler: [0, yaw, 0], top: [1, 0.7] });
  }
  return s;
}

function rotorTail() {
  const s = new Shape();
  s.cylinder('steel', [0, 0, 0], 0.1, 0.12, { euler: Z90, segments: 6 });
  s.box('black', [0, 0, 0], [0.05, 1.8, 0.16]);
  s.box('black', [0, 0, 0], [0.05, 0.16, 1.8]);
  return s;
}

function gunshipBody() {
  const s = new Shape();
  s.box('olive', [0, 0, 0.1], [2.2, 2, 4.2], { top: [0.85, 0.9] });
  s.sphere('olive', [0, -0.05, 2.15], [2.1, 1.9, 2.5], { segments: 10, rings: 6 });
  s.sphere('glass', [0, 0.5, 2.4], [1.7, 1.15, 1.9], { segments: 10, rings: 6 });
  s.box('oliveDark', [0, 1.3, -0.4], [1.6, 0.7, 2.6], { top: [0.8, 0.85] });
  s.cylinder('black', [0.55, 1.3, -1.75], 0.22, 0.3, { euler: X90 });
  s.cylinder('black', [-0.55, 1.3, -1.75], 0.22, 0.3, { euler: X90 });
  s.cylinder('olive', [0, 0.45, -4.7], 0.3, 5.4, { euler: X90, rTop: 0.18 });
  s.box('olive', [0, 1.3, -7.2], [0.15, 1.7, 1.1], { top: [1, 0.6] });
  s.box('olive', [0, 0.5, -6.8], [2.4, 0.1, 0.6], { top: [0.8, 0.8] });
  s.cylinder('steel', [0, 1.85, 0], 0.15, 0.4, {});
  for (const x of [-1, 1]) {
    s.cylinder('black', [x, -1.35, 0.1], 0.06, 4.2, { euler: X90, segments: 6 });
    s.box('black', [x * 0.9, -1.1, 1.1], [0.1, 0.5, 0.1]);
    s.box('black', [x * 0.9, -1.1, -0.9], [0.1, 0.5, 0.1]);
    s.cylinder('steel', [x * 1.9, -0.45, -0.7], 0.18, 1.4, { euler: X90 });
    s.cylinder('black', [x * 1.9, -0.45, 0.02], 0.12, 0.06, { euler: X90 });
  }
  s.box('oliveDark', [0, -0.25, -0.8], [4, 0.12, 0.8], { top: [1, 0.8] });
  s.box('black', [1.11, 0.15, 0.6], [0.04, 1.3, 1.7]);
  return s;
}

function transportBody() {
  const s = new Shape();
  s.box('tan', [0, 0.2, 0], [2.6, 2.5, 8.5], { top: [0.88, 0.97] });
  s.sphere('tan', [0, 0.05, 4.2], [2.5, 2.2, 2.6], { segments: 10, rings: 6 });
  s.sphere('glass', [0, 0.75, 4.6], [2.0, 1.1, 1.4], { segments: 10, rings: 6 });
  s.box('tan', [0, 1.8, 3.4], [1.2, 1.0, 1.6], { top: [0.8, 0.8] });
  s.box('tan', [0, 2.2, -3.6], [1.4, 2.2, 2.0], { top: [0.7, 0.8] });
  s.cylinder('steel', [0, 2.35, 3.4], 0.14, 0.3, {});
  s.cylinder('steel', [0, 3.35, -3.6], 0.14, 0.3, {});
  s.box('tan', [-1.45, -0.7, 0], [0.6, 0.9, 3.2], { top: [0.7, 0.95] });
  s.box('tan', [1.45, -0.7, -0.8], [0.6, 0.9, 1.6], { top: [0.7, 0.95] });
  for (const [x, z] of [[-1.4, 2.8], [1.4, 2.8], [-1.4, -2.2], [1.4, -2.2]]) {
    s.cylinder('black', [x, -1.2, z], 0.35, 0.2, { euler: Z90, segments: 8 });
    s.box('black', [x * 0.9, -0.9, z], [0.08, 0.5, 0.08]);
  }
  s.box('tanDark', [0, -0.6, -4.6], [2.4, 0.15, 1.2], { euler: [-20, 0, 0] });
  s.box('black', [1.31, 0.3, 2], [0.04, 1.5, 1.5]);
  for (let i = 0; i < 5; i++) s.box('glass', [-1.31, 0.8, 1.3 - i * 0.9], [0.04, 0.5, 0.6]);
  return s;
}

// --- Soldiers ------------------------------------------------------------------------------------------------
// Rigid parts hung from their joints, so turning a part's object swings it naturally: legs from the hips, arms
// from the shoulders, the head from the neck, the torso from the waist.
export const soldierJoints = {
  LegLeft: [-0.11, 0.86, 0], LegRight: [0.11, 0.86, 0], Torso: [0, 0.86, 0],
  ArmLeft: [-0.31, 1.38, 0], ArmRight: [0.31, 1.38, 0], Head: [0, 1.45, 0],
};

function soldier(gear) {
  const leg = (x) => {
    const s = new Shape();
    s.box('oliveDark', [0, -0.4, 0], [0.18, 0.78, 0.22], { top: [1.15, 1.1] });
    s.box('boot', [0, -0.8, 0.04], [0.2, 0.12, 0.3]);
    return { name: x < 0 ? 'LegLeft' : 'LegRight', at: soldierJoints[x < 0 ? 'LegLeft' : 'LegRight'], shape: s };
  };
  const torso = new Shape();
  torso.box('khaki', [0, 0.28, 0], [0.46, 0.58, 0.26], { top: [1.12, 1.05] });
  torso.box('black', [0, 0.02, 0], [0.48, 0.07, 0.28]);
  const arm = (x) => {
    const s = new Shape();
    s.box('khaki', [0, -0.2, 0], [0.12, 0.42, 0.14], { top: [1.2, 1.1] });
    s.box('skin', [0, -0.46, 0], [0.1, 0.1, 0.1]);
    return { name: x < 0 ? 'ArmLeft' : 'ArmRight', at: soldierJoints[x < 0 ? 'ArmLeft' : 'ArmRight'], shape: s };
  };
  const head = new Shape();
  head.box('skin', [0, 0.04, 0], [0.08, 0.08, 0.08]);
  head.sphere('skin', [0, 0.16, 0], [0.26, 0.28, 0.26], { segments: 8, rings: 5 });
  if (gear === 'red') {
    torso.box('red', [0, 0.56, 0], [0.34, 0.08, 0.3]);
    head.sphere('red', [0.02, 0.28, -0.01], [0.3, 0.12, 0.3], { segments: 8, rings: 4, euler: [0, 0, -12] });
  } else {
    torso.box('blue', [0, 0.3, 0], [0.52, 0.42, 0.3], { top: [1.05, 1.05] });
    head.sphere('blue', [0, 0.24, 0], [0.33, 0.22, 0.34], { segments: 8, rings: 4 });
  }
  return [leg(-1), leg(1), { name: 'Torso', at: soldierJoints.Torso, shape: torso }, arm(-1), arm(1),
    { name: 'Head', at: soldierJoints.Head, shape: head }];
}

function rifle() {
  const s = new Shape();
  s.box('black', [0, 0, 0.05], [0.06, 0.09, 0.55]);
  s.cylinder('black', [0, 0.01, 0.45], 0.018, 0.35, { euler: X90, segments: 6 });
  s.box('steel', [0, -0.1, 0.12], [0.05, 0.16, 0.07], { euler: [15, 0, 0] });
  s.box('wood', [0, -0.02, -0.3], [0.07, 0.11, 0.24], { top: [1, 0.9] });
  s.box('wood', [0, -0.07, -0.07], [0.05, 0.1, 0.05]);
  return s;
}

// --- Vehicles ------------------------------------------------------------------------------------------------

function wheel(s, material, c, r, w) {
  s.cylinder(material, c, r, w, { euler: Z90, segments: 8 });
}

function jeep(burnt, withWheels = true) {
  const body = burnt ? 'burnt' : 'olive', dark = burnt ? 'burntDark' : 'black', y = burnt ? -0.15 : 0;
  const s = new Shape();
  s.box(body, [0, 0.8 + y, -0.1], [1.8, 0.5, 3.4], { top: [1, 0.98] });
  s.box(body, [0, 1.1 + y, 1.1], [1.7, 0.22, 1.2], { top: [0.95, 0.9] });
  s.box(body, [0, 1.12 + y, -0.9], [1.7, 0.2, 1.4]);
  if (!burnt) s.box('glass', [0, 1.45, 0.45], [1.6, 0.5, 0.05], { euler: [-12, 0, 0] });
  s.cylinder(dark, [0, 1.5 + y, -0.9], 0.05, 0.4, {});
  s.box(dark, [0, 1.8 + y, -0.6], [0.12, 0.14, 1.0]);
  s.box('black', [0, 0.75 + y, 1.62], [1.6, 0.2, 0.12]);
  const wheels = burnt ? [[-0.95, 1.2], [-0.95, -1.2], [0.95, -1.2]] : [[-0.95, 1.2], [0.95, 1.2], [-0.95, -1.2], [0.95, -1.2]];
  if (withWheels) for (const [x, z] of wheels) wheel(s, dark, [x, 0.4 + y, z], 0.38, 0.26);
  return s;
}

function truck(burnt, withWheels = true) {
  const cab = burnt ? 'burnt' : 'olive', cargo = burnt ? 'burnt' : 'tarp', dark = burnt ? 'burntDark' : 'black';
  const y = burnt ? -0.2 : 0;
  const s = new Shape();
  s.box(dark, [0, 0.8 + y, 0], [2.2, 0.4, 6.8]);
  s.box(cab, [0, 1.8 + y, 2.6], [2.4, 1.8, 1.6], { top: [0.95, 0.8], euler: burnt ? [4, 0, -6] : [0, 0, 0] });
  if (!burnt) s.box('glass', [0, 2.2, 3.36], [2.0, 0.7, 0.05], { euler: [-8, 0, 0] });
  s.box(cargo, [0, 2.1 + y, -0.8], [2.5, 2.2, 4.6], { top: [0.96, 0.98], euler: burnt ? [0, 3, 5] : [0, 0, 0] });
  s.box(dark, [0, 0.9 + y, 3.45], [2.2, 0.3, 0.15]);
  const zs = [2.5, -1.2, -2.6];
  if (withWheels) {
    for (const z of zs) for (const x of [-1.05, 1.05]) if (!(burnt && x < 0 && z === 2.5)) wheel(s, dark, [x, 0.5 + y, z], 0.5, 0.3);
  }
  return s;
}

function tank(burnt) {
  const hull = burnt ? 'burnt' : 'olive', dark = burnt ? 'burntDark' : 'black', y = burnt ? -0.1 : 0;
  const s = new Shape();
  s.box(hull, [0, 0.95 + y, 0], [3.0, 0.9, 6.0], { top: [0.9, 0.92] });
  for (const x of [-1.7, 1.7]) {
    s.box(dark, [x, 0.5 + y, 0], [0.6, 0.9, 6.2], { top: [1, 0.92] });
    for (let i = 0; i < 5; i++) wheel(s, 'steel', [x, 0.4 + y, -2.2 + i * 1.1], 0.36, 0.64);
  }
  const turretEuler = burnt ? [6, 25, 8] : [0, 0, 0];
  s.cylinder(hull, [0, 1.8 + y, -0.3], 1.2, 0.5, { rTop: 1.0, segments: 8, euler: turretEuler });
  if (burnt) s.cylinder(dark, [0.9, 1.6, 1.9], 0.11, 3.2, { euler: [100, 25, 0] });
  else {
    s.cylinder(dark, [0, 1.85, 2.3], 0.11, 3.2, { euler: X90 });
    s.cylinder(dark, [0, 1.85, 3.8], 0.16, 0.3, { euler: X90 });
    s.cylinder('steel', [0.5, 2.15, -0.6], 0.25, 0.2, {});
  }
  return s;
}

// Convoy vehicles: the allies' jeep and truck with a blue roof panel, their wheels as nodes of their own so the
// convoy can spin them about their axles (a wheel's node stands upright: its axle is the node's Y, which the
// objects that stand in for it turn onto X), and a burnt wreck.
const convoyJeepWheels = [['WheelA', -0.95, 1.2], ['WheelB', 0.95, 1.2], ['WheelC', -0.95, -1.2], ['WheelD', 0.95, -1.2]];
const convoyTruckWheels = [['WheelA', -1.05, 2.5], ['WheelB', 1.05, 2.5], ['WheelC', -1.05, -1.2], ['WheelD', 1.05, -1.2],
  ['WheelE', -1.05, -2.6], ['WheelF', 1.05, -2.6]];

function convoyWheel(r, w) {
  const s = new Shape();
  s.cylinder('black', [0, 0, 0], r, w, { segments: 10 });
  s.cylinder('steel', [0, 0, 0], r * 0.5, w * 1.08, { segments: 6 });
  return s;
}

function convoyJeep(burnt) {
  const s = jeep(burnt, burnt);
  const y = burnt ? -0.15 : 0;
  s.box(burnt ? 'burntDark' : 'blue', [0, 1.23 + y, -0.6], [1.2, 0.04, 1.2]);
  if (!burnt) {
    s.cylinder('steel', [0.7, 1.9, -1.3], 0.02, 1.8, { segments: 5 });
    // Jerry cans and a spare wheel on the tail.
    for (const x of [-0.55, 0.55]) s.box('oliveDark', [x, 0.95, -1.95], [0.4, 0.5, 0.2]);
    s.cylinder('black', [0, 1.0, -1.98], 0.34, 0.22, { euler: X90, segments: 10 });
  }
  return s;
}

function convoyTruck(burnt) {
  const s = truck(burnt, burnt);
  const y = burnt ? -0.2 : 0;
  s.box(burnt ? 'burntDark' : 'blue', [0, 3.22 + y, -0.8], [1.6, 0.04, 1.6]);
  if (!burnt) {
    // Tarp ribs, a fuel tank under the cab and side mirrors.
    for (const z of [-2.6, -1.45, -0.3, 0.85]) s.box('oliveDark', [0, 3.2, z], [2.56, 0.08, 0.12]);
    s.cylinder('steel', [1.2, 0.95, 1.2], 0.28, 1.0, { euler: X90, segments: 8 });
    for (const x of [-1.32, 1.32]) s.box('black', [x, 2.4, 3.2], [0.08, 0.3, 0.18]);
  }
  return s;
}

const convoyNodes = (body, wreck, wheels, r, w, y) => [
  { name: 'Body', shape: body },
  ...wheels.map(([name, x, z]) => ({ name, at: [x, y, z], euler: Z90, shape: convoyWheel(r, w) })),
  { name: 'Wreck', shape: wreck },
];

// --- Structures ------------------------------------------------------------------------------------------------

function watchtower(wrecked) {
  const wood = wrecked ? 'burnt' : 'plank', dark = wrecked ? 'burntDark' : 'plankDark';
  const s = new Shape();
  if (!wrecked) {
    for (const [x, z] of [[-1.2, -1.2], [1.2, -1.2], [-1.2, 1.2], [1.2, 1.2]])
      s.cylinder(wood, [x, 2.5, z], 0.13, 5, { rTop: 0.11, segments: 6 });
    for (const z of [-1.2, 1.2]) s.box(dark, [0, 2.2, z], [2.4, 0.1, 0.1], { euler: [0, 0, 55] });
    for (const x of [-1.2, 1.2]) s.box(dark, [x, 2.2, 0], [0.1, 0.1, 2.4], { euler: [55, 0, 0] });
    s.box(wood, [0, 5.1, 0], [3.2, 0.25, 3.2]);
    for (const [x, z, sx, sz] of [[0, 1.5, 3.0, 0.1], [0, -1.5, 3.0, 0.1], [1.5, 0, 0.1, 3.0], [-1.5, 0, 0.1, 3.0]])
      s.box(dark, [x, 5.6, z], [sx, 0.8, sz]);
    for (const [x, z] of [[-1.4, -1.4], [1.4, -1.4], [-1.4, 1.4], [1.4, 1.4]]) s.box(wood, [x, 6.1, z], [0.1, 1.2, 0.1]);
    s.cylinder('thatch', [0, 7, 0], 2.5, 1.2, { rTop: 0, segments: 4, euler: [0, 45, 0] });
    s.cylinder('steel', [0.9, 6.1, 0.9], 0.2, 0.25, { euler: [70, 0, 0] });
  } else {
    s.cylinder(wood, [-2, 0.3, -1.2], 0.13, 5, { euler: [0, 0, 70], segments: 6 });
    s.cylinder(wood, [-1.2, 0.3, 2.4], 0.13, 5, { euler: [75, 0, 0], segments: 6 });
    s.cylinder(wood, [1.8, 1.2, 1.2], 0.13, 5, { euler: [-20, 0, -60], segments: 6 });
    s.box(wood, [0.3, 0.6, 0.2], [3.2, 0.25, 3.2], { euler: [12, 20, 8] });
    s.box(dark, [0.3, 0.9, 0.2], [3, 0.8, 3], { euler: [14, 20, 10] });
    s.cylinder('burnt', [1.5, 0.9, -1.5], 2.2, 1.0, { rTop: 0, segments: 4, euler: [40, 10, 30] });
  }
  return s;
}

function radarCore() {
  const s = new Shape();
  s.box('steel', [0, 1, 0], [2.6, 2, 2.6]);
  s.box('black', [0, 1.2, 1.31], [1.2, 0.3, 0.04]);
  s.cylinder('concrete', [0, 3.6, 0], 0.15, 2.6, { rTop: 0.12, segments: 8 });
  return s;
}

function radarDish() {
  const s = new Shape();
  // A shallow bowl facing +Z: a cone, open side forward.
  s.cylinder('white', [0, 0, 0.2], 1.8, 0.5, { rTop: 0.3, segments: 12, euler: [-90, 0, 0] });
  s.cylinder('black', [0, 0, 0.8], 0.06, 1.0, { euler: [90, 0, 0], segments: 5 });
  s.box('steel', [0, 0, -0.2], [0.4, 0.4, 0.4]);
  return s;
}

function radarWreck() {
  const s = new Shape();
  s.box('burnt', [0, 0.25, 0], [4, 0.5, 4], { top: [0.95, 0.9] });
  s.cylinder('burntDark', [0, 0.9, 0], 0.15, 1.0, { segments: 6 });
  s.cylinder('burnt', [1.6, 0.5, 1.2], 1.6, 0.4, { rTop: 0.3, segments: 10, euler: [70, 30, 0] });
  return s;
}

function missileTube(s, at) {
  s.cylinder('white', at, 0.22, 3.2, { euler: X90, segments: 8 });
  s.cylinder('red', [at[0], at[1], at[2] + 1.9], 0.22, 0.6, { rTop: 0, euler: X90, segments: 8 });
  for (const yaw of [0, 90]) s.box('steel', [at[0], at[1], at[2] - 1.4], [0.7, 0.04, 0.4], { euler: [0, 0, yaw] });
}

function launcherBody(wrecked) {
  const hull = wrecked ? 'burnt' : 'olive', dark = wrecked ? 'burntDark' : 'black';
  const s = new Shape();
  s.box(hull, [0, wrecked ? 0.7 : 0.8, 0], [3, 1, 5.2], { top: [0.9, 0.9], euler: wrecked ? [0, 3, 5] : [0, 0, 0] });
  for (const x of [-1.6, 1.6]) {
    s.box(dark, [x, wrecked ? 0.35 : 0.45, 0], [0.5, 0.9, 5.4], { top: [1, 0.9] });
    if (!wrecked) for (let i = 0; i < 4; i++) wheel(s, 'steel', [x, 0.35, -1.8 + i * 1.2], 0.32, 0.54);
  }
  if (!wrecked) s.box('oliveDark', [0, 1.55, 1.9], [2.2, 0.9, 1.2], { top: [0.9, 0.8] });
  else s.box('burntDark', [0.4, 1.4, -0.8], [2, 0.3, 3.2], { euler: [-12, 15, 20] });
  return s;
}

function launcherRack() {
  const s = new Shape();
  s.box('steel', [0, 0, 0], [2, 0.3, 3.2]);
  missileTube(s, [-0.55, 0.4, 0.2]);
  return s;
}

function launcherMissile() {
  const s = new Shape();
  missileTube(s, [0, 0, 0]);
  return s;
}

function hut(wrecked) {
  const wood = wrecked ? 'burnt' : 'plank', wall = wrecked ? 'burnt' : 'bamboo', roof = wrecked ? 'burntDark' : 'thatch';
  const s = new Shape();
  if (!wrecked) {
    for (const [x, z] of [[-1.8, 1.8], [1.8, 1.8], [-1.8, -1.8], [1.8, -1.8]]) s.cylinder(wood, [x, 0.6, z], 0.1, 1.2, { segments: 6 });
    s.box(wood, [0, 1.25, 0], [4.2, 0.2, 4.2]);
    s.box(wall, [0, 2.3, 0], [3.8, 1.9, 3.8]);
    for (let i = -3; i <= 3; i++) s.box('plankDark', [i * 0.55, 2.3, 1.92], [0.05, 1.9, 0.04]);
    s.box('black', [0, 2.0, 1.95], [0.9, 1.3, 0.04]);
    s.box('black', [1.92, 2.5, 0], [0.04, 0.6, 0.9]);
    s.cylinder(roof, [0, 4, 0], 3.9, 1.8, { rTop: 0, segments: 4, euler: [0, 45, 0] });
  } else {
    s.cylinder(wood, [1.8, -0.4, 1.8], 0.1, 1.2, { segments: 6 });
    s.cylinder(wood, [-1.8, -0.4, -1.8], 0.1, 1.2, { segments: 6 });
    s.box(wood, [0, 0.25, 0], [4.2, 0.2, 4.2], { euler: [3, 0, -6] });
    s.box(wall, [0, 0.5, 0], [3.8, 0.8, 3.8], { euler: [0, 8, 4] });
    s.cylinder(roof, [1.2, 1.1, -0.8], 3.9, 1.8, { rTop: 0, segments: 4, euler: [28, 55, 16] });
  }
  return s;
}

function warehouse() {
  const s = new Shape();
  s.box('corrugated', [0, 3, 0], [16, 6, 10]);
  // A barrel roof: half a prism along X.
  s.cylinder('corrugatedDark', [0, 6, 0], 5, 16, { euler: [0, 0, 90], segments: 12, scale: [1, 1, 0.6] });
  s.box('black', [0, 2, 5.02], [5, 4, 0.04]);
  for (let i = -3; i <= 3; i++) if (i !== 0) s.box('corrugatedDark', [i * 2.2, 3, 5.03], [0.1, 6, 0.04]);
  s.box('glass', [-5.5, 4.6, 5.03], [2.4, 0.8, 0.04]);
  s.box('glass', [5.5, 4.6, 5.03], [2.4, 0.8, 0.04]);
  return s;
}

function boatHull(s, hull, deck, y, euler, length, width) {
  s.box(hull, [0, y, 0], [width, 1.4, length], { top: [1.1, 1], euler });
  s.box(hull, [0, y, length / 2 + width * 0.35], [width * 0.7, 1.4, width * 0.7], { euler: [euler[0], 45 + euler[1], euler[2]], top: [1.1, 1.1] });
  s.box(deck, [0, y + 0.72, 0], [width * 1.05, 0.06, length * 0.98], { euler });
}

function patrolBoat(wrecked) {
  const s = new Shape();
  const e = wrecked ? [4, 0, 12] : [0, 0, 0];
  boatHull(s, wrecked ? 'burntDark' : 'hullGrey', wrecked ? 'burnt' : 'deck', wrecked ? -0.5 : 0.4, e, 9.5, 3.2);
  s.box(wrecked ? 'burnt' : 'hull', [0, wrecked ? 0.9 : 1.8, -1], [2.2, 1.6, 3], { top: [0.9, 0.85], euler: wrecked ? [6, 0, 15] : e });
  if (!wrecked) {
    s.box('glass', [0, 2.2, 0.52], [2.0, 0.5, 0.05], { euler: [-15, 0, 0] });
    s.cylinder('steel', [0, 1.3, 3.2], 0.25, 0.3, { segments: 8 });
    s.cylinder('black', [0, 1.5, 3.7], 0.07, 1.2, { euler: [80, 0, 0], segments: 6 });
    s.cylinder('steel', [0, 3.1, -1.2], 0.05, 1.2, { segments: 5 });
  }
  return s;
}

function coastGuardShip() {
  const s = new Shape();
  boatHull(s, 'hull', 'deck', 0.8, [0, 0, 0], 22, 6);
  s.box('stripe', [3.06, 0.9, 3], [0.04, 0.5, 4], { euler: [0, 0, 0] });
  s.box('stripe', [-3.06, 0.9, 3], [0.04, 0.5, 4], { euler: [0, 0, 0] });
  s.box('hull', [0, 2.9, -2], [4.4, 2.6, 7], { top: [0.9, 0.9] });
  s.box('hull', [0, 4.8, -1], [3.4, 1.4, 3.4], { top: [0.9, 0.85] });
  s.box('glass', [0, 5.0, 0.72], [3.0, 0.6, 0.05], { euler: [-15, 0, 0] });
  s.cylinder('steel', [0, 6.3, -1.5], 0.1, 1.8, { segments: 6 });
  s.cylinder('steel', [0, 1.8, 7.5], 0.5, 0.5, { segments: 8 });
  s.cylinder('black', [0, 2.1, 8.4], 0.09, 1.6, { euler: [85, 0, 0], segments: 6 });
  for (const x of [-2.6, 2.6]) s.cylinder('stripe', [x, 2.4, -6], 0.35, 0.8, { euler: [0, 0, 90], segments: 8 });
  return s;
}

function shipRadar() {
  const s = new Shape();
  s.box('white', [0, 0, 0], [1.6, 0.12, 0.25], { top: [0.9, 0.8] });
  return s;
}

// --- Nature ---------------------------------------------------------------------------------------------------

function palmTrunk(s, from, to) {
  const segs = [[0, 1.3, 0, -5, 0.21], [0.25, 3.8, 0, -11, 0.18], [1, 6.3, 0, -17, 0.15]];
  for (const [x, y, z, roll, r] of segs.slice(from, to))
    s.cylinder('wood', [x, y, z], r, 2.64, { euler: [0, 0, roll], rTop: r * 0.85, segments: 7 });
}

function palmCrown(s, y) {
  for (let i = 0; i < 6; i++) {
    const yaw = 18 + i * 60;
    const rad = yaw * Math.PI / 180;
    s.box(i % 2 ? 'leaf' : 'leafDark', [1.0 + Math.sin(rad) * 1.5, y, Math.cos(rad) * 1.5], [0.9, 0.05, 3.2],
      { euler: [22, yaw, 0], top: [0.3, 1] });
  }
  s.sphere('coconut', [1.2, y + 0.1, 0.15], [0.3, 0.3, 0.3], { segments: 6, rings: 4 });
  s.sphere('coconut', [1.4, y + 0.05, -0.15], [0.28, 0.28, 0.28], { segments: 6, rings: 4 });
}

function palm() {
  const base = new Shape();
  palmTrunk(base, 0, 3);
  palmCrown(base, 7.3);
  const crown = new Shape();
  for (const [x, y, roll, r] of [[0.25, 1.2, -11, 0.18], [1, 3.7, -17, 0.15]])
    crown.cylinder('wood', [x, y, 0], r, 2.64, { euler: [0, 0, roll], rTop: r * 0.85, segments: 7 });
  palmCrown(crown, 4.7);
  const stumpA = new Shape();
  palmTrunk(stumpA, 0, 1);
  stumpA.cylinder('splinter', [0.12, 2.75, 0], 0.2, 0.3, { rTop: 0, euler: [0, 0, -5], segments: 7 });
  const stumpB = new Shape();
  palmTrunk(stumpB, 0, 1);
  stumpB.cylinder('splinter', [0.2, 2.7, 0.08], 0.11, 0.35, { rTop: 0, euler: [14, 0, -16], segments: 6 });
  stumpB.cylinder('splinter', [-0.02, 2.65, -0.1], 0.13, 0.22, { rTop: 0, euler: [-10, 0, 6], segments: 6 });
  return [{ name: 'Base', shape: base }, { name: 'Crown', at: [0, 2.6, 0], shape: crown },
    { name: 'StumpA', shape: stumpA }, { name: 'StumpB', shape: stumpB }];
}

function rock() {
  const s = new Shape();
  s.sphere('rock', [0, 0, 0], [1, 0.7, 0.85], { segments: 7, rings: 4, euler: [0, 20, 8] });
  s.sphere('rockDark', [0.35, -0.05, 0.2], [0.6, 0.5, 0.55], { segments: 6, rings: 4, euler: [10, 60, 0] });
  return s;
}

// --- The door guns and the gunner's hands on them, seen from the door -----------------------------------------
// Each gun points along +Z from its body's centre; the hands hold the grips at the back. A levelled-up gun is
// the same shape in gold (its prefab scales it up).

function hands(s, z, spread) {
  for (const x of [-1, 1]) {
    s.box('glove', [x * spread, -0.02, z], [0.08, 0.09, 0.11], { top: [0.9, 0.9] });
    s.box('sleeve', [x * (spread + 0.03), -0.07, z - 0.22], [0.1, 0.1, 0.34], { euler: [8, -x * 12, 0], top: [0.9, 0.9] });
  }
}

function gunColours(gold) {
  return gold ? { body: 'gold', dark: 'goldDark', metal: 'gold' } : { body: 'steel', dark: 'black', metal: 'gunmetal' };
}

function gatlingBody(gold) {
  const c = gunColours(gold);
  const s = new Shape();
  s.box(c.body, [0, 0, 0], [0.22, 0.22, 0.45], { top: [0.9, 0.95] });
  s.cylinder(c.dark, [-0.18, -0.05, -0.05], 0.09, 0.18, { euler: Z90, segments: 10 });
  s.box(c.dark, [-0.12, 0.02, 0.02], [0.06, 0.05, 0.2]);
  for (const x of [-0.09, 0.09]) s.box(c.dark, [x, -0.06, -0.3], [0.03, 0.14, 0.03], { euler: [-15, 0, 0] });
  s.box(c.metal, [0, -0.02, -0.25], [0.22, 0.03, 0.03]);
  hands(s, -0.33, 0.09);
  return s;
}

function gatlingBarrels(gold) {
  const c = gunColours(gold);
  const s = new Shape();
  for (let i = 0; i < 6; i++) {
    const a = (i / 6) * Math.PI * 2;
    s.cylinder(c.dark, [0, Math.sin(a) * 0.045, Math.cos(a) * 0.045], 0.02, 0.9, { euler: Z90, segments: 5 });
  }
  for (const x of [-0.3, 0.15, 0.42]) s.cylinder(c.metal, [x, 0, 0], 0.075, 0.04, { euler: Z90, segments: 8 });
  s.box(c.dark, [0, 0.085, 0], [0.5, 0.03, 0.03]);
  return s;
}

function cannon22Body(gold) {
  const c = gunColours(gold);
  const s = new Shape();
  s.box(c.body === 'steel' ? 'olive' : c.body, [0, 0, 0], [0.32, 0.26, 0.5], { top: [0.9, 0.92] });
  for (const x of [-0.08, 0.08]) {
    s.cylinder(c.dark, [x, 0, 0.7], 0.032, 1.0, { euler: X90, segments: 7 });
    s.cylinder(c.metal, [x, 0, 0.3], 0.05, 0.22, { euler: X90, segments: 7 });
  }
  s.box(c.dark, [0.2, 0.02, 0], [0.1, 0.16, 0.22]);
  hands(s, -0.34, 0.1);
  return s;
}

function cannonBody(gold) {
  const c = gunColours(gold);
  const s = new Shape();
  s.box(c.body === 'steel' ? 'olive' : c.body, [0, 0, 0], [0.36, 0.3, 0.55], { top: [0.88, 0.9] });
  s.cylinder(c.dark, [0, 0.02, 0.8], 0.06, 1.2, { euler: X90, rTop: 0.05, segments: 8 });
  s.cylinder(c.metal, [0, 0.02, 1.42], 0.095, 0.14, { euler: X90, segments: 8 });
  s.cylinder(c.metal, [0, 0.02, 0.32], 0.09, 0.14, { euler: X90, segments: 8 });
  s.box(c.dark, [0, 0.2, -0.05], [0.06, 0.1, 0.2]);
  hands(s, -0.36, 0.11);
  return s;
}

function laserBody(gold) {
  const c = gunColours(gold);
  const s = new Shape();
  s.box(gold ? 'gold' : 'laserBody', [0, 0, 0], [0.28, 0.28, 0.5], { top: [0.85, 0.85] });
  for (let i = 0; i < 4; i++) s.box(c.metal, [0, 0, 0.05 - i * 0.08], [0.34, 0.34, 0.025]);
  s.cylinder(gold ? 'goldDark' : 'laserMetal', [0, 0, 0.6], 0.05, 0.8, { euler: X90, segments: 8 });
  s.sphere(gold ? 'gold' : 'laserLens', [0, 0, 1.02], [0.15, 0.15, 0.15], { segments: 8, rings: 5 });
  hands(s, -0.33, 0.1);
  return s;
}

export const models = {
  copter_gunship: () => [
    { name: 'Body', shape: gunshipBody() },
    { name: 'MainRotor', at: [0, 2.2, 0], shape: rotorMain(2, 5.5) },
    { name: 'TailRotor', at: [0.25, 1.5, -7.3], shape: rotorTail() },
  ],
  copter_transport: () => [
    { name: 'Body', shape: transportBody() },
    { name: 'FrontRotor', at: [0, 2.45, 3.4], shape: rotorMain(3, 6) },
    { name: 'RearRotor', at: [0, 3.45, -3.6], shape: rotorMain(3, 6) },
  ],
  soldier_red: () => soldier('red'),
  soldier_blue: () => soldier('blue'),
  rifle: () => [{ name: 'Rifle', shape: rifle() }],
  gun_gatling: () => [{ name: 'Body', shape: gatlingBody(false) }, { name: 'Barrels', shape: gatlingBarrels(false) },
    { name: 'BodyGold', shape: gatlingBody(true) }, { name: 'BarrelsGold', shape: gatlingBarrels(true) }],
  gun_cannon22: () => [{ name: 'Body', shape: cannon22Body(false) }, { name: 'BodyGold', shape: cannon22Body(true) }],
  gun_cannon: () => [{ name: 'Body', shape: cannonBody(false) }, { name: 'BodyGold', shape: cannonBody(true) }],
  gun_laser: () => [{ name: 'Body', shape: laserBody(false) }, { name: 'BodyGold', shape: laserBody(true) }],
  jeep: () => [{ name: 'Body', shape: jeep(false) }, { name: 'Wreck', shape: jeep(true) }],
  truck: () => [{ name: 'Body', shape: truck(false) }, { name: 'Wreck', shape: truck(true) }],
  tank: () => [{ name: 'Body', shape: tank(false) }, { name: 'Wreck', shape: tank(true) }],
  convoy_jeep: () => convoyNodes(convoyJeep(false), convoyJeep(true), convoyJeepWheels, 0.38, 0.26, 0.4),
  convoy_truck: () => convoyNodes(convoyTruck(false), convoyTruck(true), convoyTruckWheels, 0.5, 0.3, 0.5),
  watchtower: () => [{ name: 'Body', shape: watchtower(false) }, { name: 'Wreck', shape: watchtower(true) }],
  radar: () => [{ name: 'Core', shape: radarCore() }, { name: 'Dish', at: [0, 5.3, 0], shape: radarDish() },
    { name: 'Wreck', shape: radarWreck() }],
  missile_launcher: () => [{ name: 'Body', shape: launcherBody(false) },
    { name: 'Rack', at: [0, 1.6, -0.6], euler: [-30, 0, 0], shape: launcherRack() },
    { name: 'Missile', shape: launcherMissile() }, { name: 'Wreck', shape: launcherBody(true) }],
  hut: () => [{ name: 'Body', shape: hut(false) }, { name: 'Wreck', shape: hut(true) }],
  warehouse: () => [{ name: 'Warehouse', shape: warehouse() }],
  patrol_boat: () => [{ name: 'Body', shape: patrolBoat(false) }, { name: 'Wreck', shape: patrolBoat(true) }],
  coast_guard_ship: () => [{ name: 'Hull', shape: coastGuardShip() },
    { name: 'Radar', at: [0, 7.3, -1.5], shape: shipRadar() }],
  palm: palm,
  rock: () => [{ name: 'Rock', shape: rock() }],
};
