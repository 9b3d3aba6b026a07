// Title recognition per recognition code, in Node and in Chromium, against the built page's
// own recogniser module; in Chromium also with V8 single-threaded.
// Usage: node bench/recognition/run.mjs [PAGE_DIST]
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, extname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const desktop = resolve(here, "../../desktop");
const { chromium } = createRequire(join(desktop, "package.json"))("playwright-core");

// A keystroke-sized title and a long one per code, in the code's own words.
const PHRASES = {
  en: "Call Anna tomorrow at 18:00 for 30 min about the plan",
  de: "Arzt morgen um 14 Uhr für 30 Minuten wegen Befund",
  es: "llamar mañana a las 5 de la tarde durante 30 minutos",
  pl: "zadzwoń jutro o 15 przez 30 minut w sprawie planu",
  fr: "réunion lundi à 14h pendant 30 minutes pour le plan",
  it: "riunione lunedì alle 9 per 30 minuti con il gruppo",
  pt: "reunião segunda às 10 durante 30 minutos com a equipe",
  nl: "vergadering morgen om 9 uur voor 30 minuten met team",
  sv: "möte imorgon klockan 9 i 30 minuter med gruppen nu",
  da: "møde i morgen klokken 9 i 30 minutter med holdet nu",
  nb: "møte i morgen klokka 9 i 30 minutter med gruppen nå",
  fi: "palaveri huomenna kello 9 30 minuutin ajan tiimin kanssa",
  ja: "明日15時に会議を30分ほど、資料の確認と準備もお願いします。来週の金曜日までに提出",
};
const fit = (text, units) => {
  let out = text;
  while (out.length < units) out += ` · ${text}`;
  return out.slice(0, units);
};
const titles = (code) => [fit(PHRASES[code], 40), fit(PHRASES[code], 500)];

function buildPage() {
  const out = mkdtempSync(join(tmpdir(), "tolvane-page-"));
  execFileSync("npm", ["run", "--silent", "build", "--", "--logLevel", "warn"], {
    cwd: desktop,
    env: { ...process.env, TOLVANE_PAGE_OUT: out },
    stdio: "inherit",
  });
  return out;
}

const dist = process.argv[2] ? resolve(process.argv[2]) : buildPage();
const moduleName = readdirSync(join(dist, "assets")).find((n) => /^recognizer-.*\.js$/.test(n));
if (!moduleName) throw new Error(`no recognizer module in ${dist}/assets`);
const measureSource = readFileSync(join(here, "measure.mjs"), "utf8").replace("export async function", "async function");

// Each code in a fresh Node process, so that its first use builds from nothing.
function inNode(code) {
  const [t40, t500] = titles(code);
  const script = `import { measure } from ${JSON.stringify(pathToFileURL(join(here, "measure.mjs")).href)};
    console.log(JSON.stringify(await measure(${JSON.stringify(pathToFileURL(join(dist, "assets", moduleName)).href)},
      ${JSON.stringify(code)}, ${JSON.stringify(t40)}, ${JSON.stringify(t500)})));`;
  const run = spawnSync(process.execPath, ["--input-type=module", "-e", script], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(run.stderr);
  return JSON.parse(run.stdout);
}

async function inChromium(codes, jsFlags = []) {
  const server = createServer((req, res) => {
    const path = new URL(req.url ?? "/", "http://x").pathname;
    const isolation = { "cross-origin-opener-policy": "same-origin", "cross-origin-embedder-policy": "require-corp" };
    // An empty page of the same origin: the capture page itself would warm the recogniser up.
    if (path === "/blank.html") return void res.writeHead(200, { "content-type": "text/html", ...isolation }).end("");
    try {
      const body = readFileSync(join(dist, path));
      const type = { ".js": "text/javascript", ".html": "text/html" }[extname(path)] ?? "application/octet-stream";
      // Cross-origin isolation gives the page a fine-grained clock (5 µs instead of 100 µs).
      res.writeHead(200, { "content-type": type, ...isolation }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", ...jsFlags.map((f) => `--js-flags=${f}`)],
  });
  const results = [];
  try {
    for (const code of codes) {
      // A new context is a new renderer: nothing compiled is carried over.
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(`${origin}/blank.html`);
      const [t40, t500] = titles(code);
      const args = [`${origin}/assets/${moduleName}`, code, t40, t500].map((a) => JSON.stringify(a)).join(", ");
      results.push(await page.evaluate(`(${measureSource.slice(measureSource.indexOf("async function"))})`.replace(/\)$/, "") + `)(${args})`));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  return results;
}

const codes = Object.keys(PHRASES);
const f = (ms) => (ms === undefined || ms === null ? "-" : ms.toFixed(ms < 10 ? 3 : 1));
const table = (engine, rows) => {
  console.log(`\n${engine}: milliseconds (40 and 500 units; warm = the page's warm-up, slice = its longest task; first = ` +
    `the first call after it; floor = p99 of a plain loop as long as the 500 median; parser = the date parser alone)`);
  console.log("code  build   warm  slice  first 40  first 500   40 med   40 p99  500 med  500 p99  floor p99  parser 40 med  parser 500 med");
  for (const r of rows) {
    console.log(
      [r.code.padEnd(4), f(r.build).padStart(6), f(r.warm).padStart(6), f(r.slice).padStart(6), f(r.first).padStart(9),
        f(r.first500).padStart(10), f(r.short.median).padStart(8), f(r.short.p99).padStart(8), f(r.long.median).padStart(8),
        f(r.long.p99).padStart(8), f(r.floor.p99).padStart(10),
        f(r.parser?.short.median).padStart(14), f(r.parser?.long.median).padStart(15)].join(" "),
    );
  }
};
table("Node " + process.version, codes.map(inNode));
const chromiumRows = await inChromium(codes);
table("Chromium", chromiumRows);
// The same with V8's compilers and collector on the page's thread (--single-threaded): what
// this takes off the p99 is the stalls of the calls while V8's other threads optimise the
// recogniser, which show no event of the page's thread in a trace. The program's own engine
// is JavaScriptCore.
const singleRows = await inChromium(codes, ["--single-threaded"]);
table("Chromium, V8 single-threaded", singleRows);
// The rows compare.sh puts in its table: the worst code of each figure.
const worst = (pick) => chromiumRows.reduce((a, b) => (pick(b) > pick(a) ? b : a));
const p99 = worst((r) => r.long.p99);
const floor = worst((r) => r.floor.p99);
const first = worst((r) => Math.max(r.first, r.first500));
const slice = worst((r) => r.slice);
console.log(`| recognition of a 500-unit title in Chromium, p99 of 300 calls, ms, worst of ${codes.length} codes | ` +
  `${f(p99.long.p99)} (${p99.code}; median ${f(p99.long.median)}) | plain loop as long, p99: worst ${f(floor.floor.p99)} ` +
  `(${floor.code}), ${f(p99.floor.p99)} beside ${p99.code} | goal ≤ 8 |`);
const single = singleRows.reduce((a, b) => (b.long.p99 > a.long.p99 ? b : a));
console.log(`| the same in Chromium with V8 single-threaded (its compilers and collector on the page's thread), p99, worst code | ` +
  `${f(single.long.p99)} (${single.code}; median ${f(single.long.median)}) | | |`);
console.log(`| first keystroke after the warm-up in Chromium, 40 then 500 units, ms, worst code | ` +
  `${f(first.first)}, ${f(first.first500)} (${first.code}) | a later call: median ${f(first.short.median)}, ` +
  `${f(first.long.median)}; warm-up's longest task ${f(slice.slice)} (${slice.code}) | |`);
if (!process.argv[2]) rmSync(dist, { recursive: true, force: true });
