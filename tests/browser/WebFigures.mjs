// The web page's figures: the size of everything it downloads (each file gzip -9, summed) and the
// time from navigation to the first drawn frame in headless Chromium, over cold loads (a new profile
// each time) and the repeat visit after each (the same profile, the page's service worker in charge)
// from the game's server on loopback. Optionally a screenshot of the first seconds.
//
//   node tests/browser/WebFigures.mjs --root build/web/apps/web/page --server build/release/apps/server/tollivar-server
//        [--loads 5] [--latency 150] [--screenshot page.png]
// --latency adds that many milliseconds to every request that goes to the network (DevTools' network
// emulation), as a phone's connection would.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchBrowser, parseArgs, startServer } from "./Browser.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const loads = Number(args.loads || 5);
const latency = Number(args.latency || 0);
const server = await startServer(args.server, args.root);
const times = [];
const repeats = [];
let files = new Set();
try {
  for (let i = 0; i < loads; i++) {
    const browser = await launchBrowser({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2 });
    try {
      const page = await browser.context.newPage();
      if (latency > 0) {
        const cdp = await browser.context.newCDPSession(page);
        await cdp.send("Network.enable");
        await cdp.send("Network.emulateNetworkConditions",
          { offline: false, latency, downloadThroughput: -1, uploadThroughput: -1 });
      }
      const requested = new Set();
      page.on("response", (response) => requested.add(new URL(response.url()).pathname));
      await page.goto(server.url);
      await page.waitForFunction(() => performance.getEntriesByName("tollivar-first-frame").length > 0, null, {
        timeout: 20000,
      });
      times.push(await page.evaluate(() => performance.getEntriesByName("tollivar-first-frame")[0].startTime));
      files = requested;
      // A page with a service worker: the repeat visit once it is in charge (a build without one
      // repeats from the HTTP cache alone).
      await page.waitForLoadState("load");
      await page.waitForTimeout(500); // the page registers its worker once it has loaded
      const kept = await page.evaluate(async () => navigator.serviceWorker !== undefined &&
        (await navigator.serviceWorker.getRegistration()) !== undefined);
      if (kept) await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 10000 });
      await page.reload();
      await page.waitForFunction(() => performance.getEntriesByName("tollivar-first-frame").length > 0, null, {
        timeout: 20000,
      });
      repeats.push(await page.evaluate(() => performance.getEntriesByName("tollivar-first-frame")[0].startTime));
      if (args.screenshot && i === loads - 1) {
        await page.waitForTimeout(2000);
        await page.screenshot({ path: args.screenshot });
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
}

let total = 0;
for (const path of [...files].sort()) {
  const name = path === "/" ? "index.html" : path.slice(1);
  if (name === "time") continue;
  const raw = readFileSync(join(args.root, name));
  const packed = gzipSync(raw, { level: 9 }).length;
  total += packed;
  console.log(`${name}: ${raw.length} bytes, ${packed} gzip -9`);
}
console.log(`web build: ${total} bytes gzip -9 over ${files.size} files (${(total / 1024).toFixed(1)} KiB)`);
function summary(list, what) {
  list.sort((a, b) => a - b);
  const median = list[Math.floor(list.length / 2)];
  console.log(`navigation to first frame: median ${median.toFixed(0)} ms, min ${list[0].toFixed(0)} ms, ` +
    `max ${list[list.length - 1].toFixed(0)} ms over ${list.length} ${what}`);
}
summary(times, "cold loads");
summary(repeats, "repeat visits");
