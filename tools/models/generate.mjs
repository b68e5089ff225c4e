// Writes every model of content/models as binary glTF (.glb). Deterministic: the same sources give the same
// bytes, so the committed files can be checked by regenerating them (see check.sh).
//
//   node generate.mjs <output folder>
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { Document, NodeIO } from '@gltf-transform/core';

import { eulerQuaternion, cross, sub } from './lowpoly.mjs';
import { models, palette } from './models.mjs';

// The game's axes are left-handed (+X right); glTF's are right-handed with +X left of an asset facing +Z. Mirroring
// X maps one onto the other; the mirror turns triangles inside out, so two corners swap.
const toGltf = ([x, y, z]) => [-x, y, z];
const quatToGltf = ([x, y, z, w]) => [x, -y, -z, w];
const round = (v) => Math.round(v * 1e5) / 1e5;

function buildMesh(doc, buffer, materials, name, shape) {
  const mesh = doc.createMesh(name);
  for (const [materialName, tris] of shape.groups) {
    const positions = new Float32Array(tris.length * 9);
    const normals = new Float32Array(tris.length * 9);
    const indices = new Uint16Array(tris.length * 3);
    tris.forEach(([a, b, c], t) => {
      let n = cross(sub(b, a), sub(c, a));
      const len = Math.hypot(n[0], n[1], n[2]) || 1;
      n = toGltf(n.map((v) => v / len));
      [a, c, b].forEach((p, k) => {
        positions.set(toGltf(p).map(round), t * 9 + k * 3);
        normals.set(n.map(round), t * 9 + k * 3);
        indices[t * 3 + k] = t * 3 + k;
      });
    });
    if (tris.length * 3 > 65535) throw new Error(`${name}: too many vertices`);
    const prim = doc.createPrimitive()
      .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(positions).setBuffer(buffer))
      .setAttribute('NORMAL', doc.createAccessor().setType('VEC3').setArray(normals).setBuffer(buffer))
      .setIndices(doc.createAccessor().setType('SCALAR').setArray(indices).setBuffer(buffer))
      .setMaterial(material(doc, materials, materialName));
    mesh.addPrimitive(prim);
  }
  return mesh;
}

function material(doc, materials, name) {
  if (!materials.has(name)) {
    const c = palette[name];
    if (!c) throw new Error(`no colour "${name}" in the palette`);
    materials.set(name, doc.createMaterial(name).setBaseColorFactor([...c, 1]).setMetallicFactor(0)
      .setRoughnessFactor(1));
  }
  return materials.get(name);
}

function buildNode(doc, buffer, materials, def) {
  const node = doc.createNode(def.name);
  if (def.at) node.setTranslation(toGltf(def.at).map(round));
  if (def.euler) node.setRotation(quatToGltf(eulerQuaternion(def.euler)).map(round));
  if (def.shape && def.shape.groups.size) node.setMesh(buildMesh(doc, buffer, materials, def.name, def.shape));
  for (const child of def.children ?? []) node.addChild(buildNode(doc, buffer, materials, child));
  return node;
}

export async function writeModels(outDir) {
  mkdirSync(outDir, { recursive: true });
  const io = new NodeIO();
  const written = [];
  for (const [name, nodes] of Object.entries(models)) {
    const doc = new Document();
    doc.getRoot().getAsset().generator = 'Rotorline tools/models';
    const buffer = doc.createBuffer();
    const materials = new Map();
    const scene = doc.createScene(name);
    for (const def of nodes()) scene.addChild(buildNode(doc, buffer, materials, def));
    const bytes = await io.writeBinary(doc);
    writeFileSync(join(outDir, `${name}.glb`), bytes);
    written.push(name);
  }
  return written;
}

const out = process.argv[2];
if (!out) {
  console.error('usage: node generate.mjs <output folder>');
  process.exit(2);
}
const names = await writeModels(out);
console.log(`models: wrote ${names.length} files to ${out}`);
