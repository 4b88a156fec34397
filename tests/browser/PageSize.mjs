// The page's weight: a cold load (fresh profile) of the web build in headless Chromium from the game's
// server, up to the first frame and a second after it. Every file the page fetched in that time is
// looked up in the page's folder and counted as it goes on the wire compressed: its gzip copy for
// the gzip total, its brotli copy for the brotli total (the file itself where the build keeps no
// smaller copy, as the server then sends it). Anything fetched that is not a file of the page (an
// answer of the game's server) counts with the bytes Chromium received for it, headers included.
// Fails, naming every file and its sizes, when either total passes its budget: a feature that adds
// many kilobytes to the page is then seen in review, where the budget is raised on purpose or the
// bytes are found again.
//
//   node tests/browser/PageSize.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server \
//        --gzip-budget 262000 --brotli-budget 220000
import { existsSync, statSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, startServer, waitFirstFrame } from "./Browser.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server", "gzip-budget", "brotli-budget"]);
const budgets = { gzip: Number(args["gzip-budget"]), brotli: Number(args["brotli-budget"]) };
const { check, finish } = makeChecks();

const sizeOf = (file) => (existsSync(file) ? statSync(file).size : null);

// The responses of a cold load until a second after the first frame: { path, wire } each.
async function coldLoad(url) {
  const browser = await launchBrowser({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
  try {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send("Network.enable");
    const paths = new Map();
    const fetched = [];
    cdp.on("Network.requestWillBeSent", (event) => paths.set(event.requestId, new URL(event.request.url).pathname));
    cdp.on("Network.loadingFinished", (event) => {
      fetched.push({ path: paths.get(event.requestId) || "?", wire: event.encodedDataLength });
    });
    await page.goto(url);
    await waitFirstFrame(page);
    await new Promise((done) => setTimeout(done, 1000));
    return fetched;
  } finally {
    await browser.close();
  }
}

// One row a fetched thing: its raw, gzip and brotli sizes as they go on the wire. A file fetched
// again (the tab's icon, then the manifest's; the service worker keeping what the page loaded) comes
// from the browser's cache, so each counts once.
function weigh(fetched) {
  const seen = new Set();
  const once = fetched.filter(({ path }) => !seen.has(path) && seen.add(path));
  return once.map(({ path, wire }) => {
    const file = join(args.root, path === "/" ? "index.html" : decodeURIComponent(path.slice(1)));
    const raw = path.includes("..") ? null : sizeOf(file);
    if (raw === null) return { name: `${path} (an answer of the server)`, raw: wire, gzip: wire, brotli: wire };
    return { name: path, raw, gzip: sizeOf(`${file}.gz`) ?? raw, brotli: sizeOf(`${file}.br`) ?? raw };
  });
}

const server = await startServer(args.server, args.root);
try {
  const rows = weigh(await coldLoad(server.url));
  const total = { raw: 0, gzip: 0, brotli: 0 };
  console.log(`${"fetched".padEnd(44)} ${"raw".padStart(9)} ${"gzip".padStart(9)} ${"brotli".padStart(9)}`);
  for (const row of rows) {
    console.log(`${row.name.padEnd(44)} ${String(row.raw).padStart(9)} ${String(row.gzip).padStart(9)} ${String(row.brotli).padStart(9)}`);
    for (const kind of Object.keys(total)) total[kind] += row[kind];
  }
  console.log(`${"the page, cold".padEnd(44)} ${String(total.raw).padStart(9)} ${String(total.gzip).padStart(9)} ${String(total.brotli).padStart(9)}`);
  check(rows.some((row) => row.name.endsWith(".wasm")), "the cold load fetched the game's wasm");
  for (const kind of ["gzip", "brotli"]) {
    check(total[kind] <= budgets[kind], `the page is ${total[kind]} B with ${kind}, within its budget of ${budgets[kind]} B`);
  }
} finally {
  await server.stop();
}
finish();
