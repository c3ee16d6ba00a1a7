// check_viewer_file.cjs - checks a profile file against the viewer's own
// published file-format schema (speedscope's, from its npm package), and
// what its evented importer needs beyond the schema: every open closed, in
// order and nested, at times that never go back.
//
//   node check_viewer_file.cjs <node_modules folder> <file.json>
//
// Exits 77 (a skipped test) when the packages are not installed: the
// setup step puts them in build/npm.
'use strict';
const fs = require('fs');
const path = require('path');

const [modules, file] = process.argv.slice(2);
const schemaPath = path.join(modules, 'speedscope', 'dist', 'release', 'file-format-schema.json');
const ajvPath = path.join(modules, 'ajv');
if (!fs.existsSync(schemaPath) || !fs.existsSync(ajvPath)) {
  console.log(`no viewer schema in ${modules}: run scripts/setup.sh`);
  process.exit(77);
}
const Ajv = require(ajvPath);
const ajv = new Ajv({ allErrors: true, strict: false });
const validate = ajv.compile(JSON.parse(fs.readFileSync(schemaPath, 'utf8')));
const profile = JSON.parse(fs.readFileSync(file, 'utf8'));

const problems = [];
if (!validate(profile))
  problems.push(...validate.errors.slice(0, 10).map((e) => `schema: ${e.instancePath} ${e.message}`));

const frames = profile.shared ? profile.shared.frames.length : 0;
for (const [p, evented] of (profile.profiles || []).entries()) {
  const open = [];
  let last = evented.startValue;
  for (const [i, e] of evented.events.entries()) {
    if (e.at < last) problems.push(`profile ${p} event ${i}: time goes back`);
    if (e.frame < 0 || e.frame >= frames) problems.push(`profile ${p} event ${i}: no frame ${e.frame}`);
    last = e.at;
    if (e.type === 'O') open.push(e.frame);
    else if (open.pop() !== e.frame) problems.push(`profile ${p} event ${i}: closes a frame that is not the innermost open`);
    if (problems.length > 10) break;
  }
  if (open.length) problems.push(`profile ${p}: ${open.length} frames never closed`);
  if (last > evented.endValue) problems.push(`profile ${p}: events past endValue`);
  if (evented.events.length === 0) problems.push(`profile ${p}: no events`);
}
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
console.log(`${file}: a valid profile of ${frames} frames`);
