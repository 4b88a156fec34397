// The web page as a phone app, in headless Chromium from the game's own server: Chromium finds it
// installable (its manifest, icons and service worker, through the DevTools protocol), the icons are
// the sizes the manifest says, the service worker keeps this build's files and never the clock, and
// with the browser offline a reload plays the saved game from the worker's cache while the clock
// stays unreachable. Prints the navigation-to-first-frame times of the cold and the repeat visit.
//
//   node tests/browser/AppPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
//        [--screenshot offline.png]
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
// 540 x 960 CSS pixels at a device pixel ratio of 2 show the 1080 x 1920 reference screen 1:1: a
// reference point is half its value in CSS pixels, y flipped.
const kPhone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const toClient = (x, y) => ({ x: x / 2, y: (1920 - y) / 2 });
const kAllow = [330, 765]; // the boot question's answer
const kStage = [540, 1000];

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

const firstFrameAt = (page) =>
  page.evaluate(() => performance.getEntriesByName("tollivar-first-frame")[0].startTime);

// Hiding the page writes the save at once; showing it again plays on.
const hideAndShow = (page) =>
  page.evaluate(async () => {
    for (const hidden of [true, false]) {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event("visibilitychange"));
      await new Promise((done) => requestAnimationFrame(() => done()));
    }
  });
const readSave = async (page) => parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));

async function checkInstallable(page, url) {
  const manifest = await page.request.get(url + "manifest.webmanifest");
  check(manifest.headers()["content-type"] === "application/manifest+json",
    `the manifest comes as application/manifest+json (${manifest.headers()["content-type"]})`);
  const worker = await page.request.get(url + "sw.js");
  check(worker.headers()["cache-control"] === "no-cache",
    `the service worker comes with no-cache (${worker.headers()["cache-control"]})`);

  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0,
    `Chromium finds the page installable (${JSON.stringify(installabilityErrors)})`);
  const { errors } = await cdp.send("Page.getAppManifest");
  check(errors.length === 0, `the manifest parses without errors (${JSON.stringify(errors)})`);

  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch("manifest.webmanifest")).json();
    return Promise.all(manifest.icons.map((icon) => new Promise((done) => {
      const image = new Image();
      image.onload = () => done({ ...icon, shown: `${image.naturalWidth}x${image.naturalHeight}` });
      image.onerror = () => done({ ...icon, shown: "unreadable" });
      image.src = icon.src;
    })));
  });
  for (const icon of icons) {
    check(icon.shown === icon.sizes, `icon ${icon.src} (${icon.purpose}) is ${icon.sizes} (${icon.shown})`);
  }
  check(icons.some((icon) => icon.purpose === "maskable"), "a maskable icon is among them");
}

async function checkWorkerCache(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  const kept = await page.evaluate(async () => {
    // The clock asked through the worker first: it must reach the server and stay out of the cache.
    const clock = await fetch("time", { cache: "no-store" });
    const names = await caches.keys();
    const urls = [];
    for (const name of names) {
      for (const request of await (await caches.open(name)).keys()) {
        const url = new URL(request.url);
        urls.push(url.pathname + url.search);
      }
    }
    return { names, urls, clockStatus: clock.status };
  });
  check(kept.clockStatus === 200, `the clock answers through the worker (${kept.clockStatus})`);
  check(kept.names.length === 1 && kept.names[0].startsWith("tollivar-"), `one cache of this build (${kept.names})`);
  for (const file of ["/", "/manifest.webmanifest", "/tollivar.js?v=", "/tollivar.wasm?v=", "/icon-512.png?v="]) {
    check(kept.urls.some((url) => url.startsWith(file) && (file.endsWith("=") ? url.length > file.length : url === file)),
      `the worker keeps ${file}`);
  }
  check(!kept.urls.some((url) => url.endsWith("/time") || url.includes("/api/")), "the clock is never kept");
}

const server = await startServer(args.server, args.root);
const browser = await launchBrowser({ ...kPhone, locale: "en-US", timezoneId: "America/New_York" });
try {
  const page = await browser.context.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));

  await page.goto(server.url);
  await waitFirstFrame(page);
  const cold = await firstFrameAt(page);
  await checkInstallable(page, server.url);
  await checkWorkerCache(page);

  // The question answered and the tutorial moved on by a touch on the stage: a game of the
  // player's own, saved.
  for (const [x, y] of [kAllow, kStage]) {
    await page.touchscreen.tap(toClient(x, y).x, toClient(x, y).y);
    await page.waitForTimeout(500);
  }
  await page.waitForFunction((item) => /\nint tutoUI [2-9]/.test(localStorage.getItem(item) || ""), kSaveItem,
    { timeout: 10000 });
  await hideAndShow(page);
  const before = await readSave(page);
  check(before.tutoUI >= 2, `the game has saved the player's progress (tutoUI ${before.tutoUI})`);

  await page.reload();
  await waitFirstFrame(page);
  const repeat = await firstFrameAt(page);

  // Offline: the device reports no connection, and only the worker's cache answers.
  // The context's offline switch cuts the worker's and the page's requests; the page's own view of
  // the connection (navigator.onLine, which the game asks) follows only DevTools' network emulation
  // of the page once the worker serves the reload, so that is set too.
  await browser.context.setOffline(true);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.reload();
  await waitFirstFrame(page);
  const online = await page.waitForFunction(() => navigator.onLine === false, null, { timeout: 5000 })
    .then(() => false, () => page.evaluate(() => navigator.onLine));
  check(online === false, `offline, the page knows it has no connection (navigator.onLine ${online})`);
  await page.waitForTimeout(2000);
  await hideAndShow(page);
  const offline = await readSave(page);
  const lost = Object.keys(before).filter((key) => !(key in offline));
  check(lost.length === 0 && offline.tutoUI === before.tutoUI,
    `offline, the reloaded game plays the saved one (tutoUI ${offline.tutoUI}, keys lost: ${lost})`);
  const clock = await page.evaluate(() => fetch("time").then(() => "answered", () => "unreachable"));
  check(clock === "unreachable", `offline, the clock is not answered from a cache (${clock})`);
  if (args.screenshot) await page.screenshot({ path: args.screenshot });
  await browser.context.setOffline(false);

  check(pageErrors.length === 0, `no page errors (${pageErrors.join("; ")})`);
  console.log(`navigation to first frame: cold ${cold.toFixed(0)} ms, repeat visit ${repeat.toFixed(0)} ms ` +
    `(from the service worker's cache)`);
} finally {
  await browser.close();
  await server.stop();
}
finish();
