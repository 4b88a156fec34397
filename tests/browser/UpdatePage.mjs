// A new version of the web page deployed under a running one, in headless Chromium on a 390 x 844
// phone: the new build's service worker is fetched in the background and waits, the page shows "A new
// version is ready", and its button writes the save and starts the new version, which loads the very
// keys written before the switch; a build not taken starts at the next start. A save in a newer format than the page reads is not played: the
// page shows "Update to continue" and writes nothing.
//
//   node tests/browser/UpdatePage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
//        --newer-save build/debug/tests/browser/tollivar_newer_save [--screenshot update-note.png]
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const args = parseArgs(process.argv.slice(2), ["root", "server", "newer-save"]);
const { check, finish } = makeChecks();

const hideAndShow = (page) =>
  page.evaluate(async () => {
    for (const hidden of [true, false]) {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event("visibilitychange"));
      await new Promise((done) => requestAnimationFrame(() => done()));
    }
  });

// A second build of the page: the same game under a new version of the page and of its worker, as a
// deploy leaves it (the compressed copies of the changed files go with the change).
function deployBuild(folder, name) {
  const index = join(folder, "index.html");
  writeFileSync(index, readFileSync(index, "utf8")
    .replace(/<meta name="tollivar-build"[^>]*>\n/, "")
    .replace("<head>", `<head>\n<meta name="tollivar-build" content="${name}">`));
  const worker = join(folder, "sw.js");
  writeFileSync(worker, readFileSync(worker, "utf8").replace(/const BUILD = "([0-9a-f]+)[^"]*";/, `const BUILD = "$1-${name}";`));
  for (const file of [index, worker]) {
    rmSync(file + ".br", { force: true });
    rmSync(file + ".gz", { force: true });
  }
}

const buildShown = (page) =>
  page.evaluate(() => document.querySelector('meta[name="tollivar-build"]')?.content || "first");

async function updateSwitchesWithoutLoss(page, url, folder) {
  await page.goto(url);
  await waitFirstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  // The boot's question answered ("Allow", in CSS pixels of this phone): the game starts and saves
  // its keys.
  await page.touchscreen.tap(119, 492);
  await page.waitForFunction((item) => /\nint tutoUI 1/.test(localStorage.getItem(item) || ""), kSaveItem,
    { timeout: 10000 });
  await page.waitForTimeout(1000);
  await hideAndShow(page);

  deployBuild(folder, "second");
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
  await page.waitForSelector("#update:not([hidden])", { timeout: 15000 });
  const note = await page.evaluate(() => document.querySelector("#update span").textContent);
  check(note === "A new version is ready", `the page offers the update ("${note}")`);
  check(await buildShown(page) === "first", "the running page stays on its own version until the player takes it");
  if (args.screenshot) await page.screenshot({ path: args.screenshot });

  // What the save holds at the switch: copied when this page goes (after the game's own last write).
  await page.evaluate((item) => window.addEventListener("pagehide", () => {
    sessionStorage.setItem("atSwitch", localStorage.getItem(item) || "");
  }), kSaveItem);
  const loadedLine = page.waitForEvent("console", {
    predicate: (message) => /PREFS: loaded \d+ keys/.test(message.text()) , timeout: 20000,
  }).catch(() => null);
  await Promise.all([page.waitForEvent("load", { timeout: 20000 }), page.tap("#update button")]);
  await waitFirstFrame(page);
  check(await buildShown(page) === "second", "taking it starts the new version");
  const atSwitch = parseSave(await page.evaluate(() => sessionStorage.getItem("atSwitch")));
  const now = parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
  const lost = Object.keys(atSwitch).filter((key) => !(key in now));
  check(Object.keys(atSwitch).length > 0 && lost.length === 0,
    `the new version has every key written before the switch (${Object.keys(atSwitch).length} keys, lost: ${lost})`);
  const line = await loadedLine;
  const loaded = line ? Number(/loaded (\d+) keys/.exec(line.text())[1]) : -1;
  check(loaded === Object.keys(atSwitch).length,
    `it loaded exactly those keys (${loaded} of ${Object.keys(atSwitch).length})`);
}

// A build the player did not take before leaving starts at the next start, from the save written
// when the page went.
async function theNextStartTakesAWaitingBuild(context, page, url, folder) {
  deployBuild(folder, "third");
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
  await page.waitForSelector("#update:not([hidden])", { timeout: 15000 });
  await hideAndShow(page);
  const left = parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
  await page.close();
  const next = await context.newPage();
  await next.goto(url);
  await next.waitForFunction(() => document.querySelector('meta[name="tollivar-build"]')?.content === "third", null,
    { timeout: 20000 });
  await waitFirstFrame(next);
  const now = parseSave(await next.evaluate((item) => localStorage.getItem(item), kSaveItem));
  const lost = Object.keys(left).filter((key) => !(key in now));
  check(lost.length === 0, `the next start runs the waiting build on the save left behind (lost: ${lost})`);
  return next;
}

async function newerSaveIsNotPlayed(page, url) {
  // Written from a page of the origin where the game does not run.
  await page.goto(url + "time");
  const newer = execFileSync(args["newer-save"], { encoding: "utf8" });
  const before = await page.evaluate(([item, text]) => {
    localStorage.setItem(item, text);
    return JSON.stringify(Object.entries(localStorage).sort());
  }, [kSaveItem, newer]);
  await page.goto(url);
  await page.waitForSelector("#newer:not([hidden])", { timeout: 20000 });
  const shown = await page.evaluate(() => document.querySelector("#newer strong").textContent);
  check(shown === "Update to continue", `a newer save asks for the update ("${shown}")`);
  await page.waitForTimeout(1500);
  await hideAndShow(page);
  const after = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  check(after === before, "and nothing is written");
}

const folder = mkdtempSync(join(tmpdir(), "tollivar-page-"));
cpSync(args.root, folder, { recursive: true });
const server = await startServer(args.server, folder);
// ?verbose: the page's log tells how many keys the game loaded.
const url = server.url;
const browser = await launchBrowser({ ...kPhone, locale: "en-US", timezoneId: "America/New_York" });
try {
  const page = await browser.context.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  await updateSwitchesWithoutLoss(page, url + "?verbose", folder);
  const next = await theNextStartTakesAWaitingBuild(browser.context, page, url, folder);
  next.on("pageerror", (error) => pageErrors.push(error.message));
  await newerSaveIsNotPlayed(next, url);
  check(pageErrors.length === 0, `no page errors (${pageErrors.join("; ")})`);
} finally {
  await browser.close();
  await server.stop();
  rmSync(folder, { recursive: true, force: true });
}
finish();
