// Unreadable saves on the web page, in headless Chromium from the game's own server. A corrupt save
// too large for a copy beside it in localStorage is offered once as a download of exactly the stored
// text, then replaced by a fresh game that saves; of the smaller ones that are kept, only the newest
// copy stays.
//
//   node tests/browser/SavesPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
import { readFileSync } from "node:fs";
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const kAsidePrefix = kSaveItem + ".broken-";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();


// Leaving the game first (its last save goes out on pagehide), then writing the items on another page
// of the same origin, so the game reads them when it starts next.
async function plant(page, url, items) {
  await page.goto(url + "time");
  return page.evaluate((planted) => {
    for (const [key, value] of Object.entries(planted)) localStorage.setItem(key, value);
    // Whether a second copy of the save would still fit: the large case needs it not to.
    try {
      localStorage.setItem("probe", localStorage.getItem("tollivar.save"));
      localStorage.removeItem("probe");
      return true;
    } catch {
      return false;
    }
  }, items);
}

async function startGame(page, url) {
  await page.goto(url);
  await waitFirstFrame(page);
}

const storedItems = (page) =>
  page.evaluate(() => {
    const items = {};
    for (let i = 0; i < localStorage.length; i++) items[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
    return items;
  });

const asideItems = (items) => Object.keys(items).filter((key) => key.startsWith(kAsidePrefix));

const hideAndShow = (page) =>
  page.evaluate(async () => {
    for (const hidden of [true, false]) {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event("visibilitychange"));
      await new Promise((done) => requestAnimationFrame(() => done()));
    }
  });

const notes = (page) =>
  page.evaluate(() => {
    const shown = (id) => {
      const note = document.getElementById(id);
      return note && !note.hidden ? note.textContent : "";
    };
    return { exported: shown("export"), storage: shown("storage") };
  });

const server = await startServer(args.server, args.root);
const browser = await launchBrowser({ acceptDownloads: true, locale: "en-US", timezoneId: "America/New_York" });
try {
  const page = await browser.context.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));

  // Three million characters outside Latin-1 take two bytes each in Chromium's storage: one fits the
  // quota, a second copy does not.
  const large = "tollivar-preferences 1\nfloat money nan\n" + "ж".repeat(3000000) + "\nend 1\n";
  const roomForACopy = await plant(page, server.url, {
    [kSaveItem]: large,
    [kAsidePrefix + "20000101-000000"]: "an older unreadable save",
  });
  check(!roomForACopy, "the large corrupt save leaves no room for a copy of it (the case to show)");
  await startGame(page, server.url);
  let shown = await notes(page);
  check(/no room to keep a copy/.test(shown.exported), `the page offers the unreadable save ("${shown.exported}")`);
  if (shown.exported) {
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#export a").click()]);
    const file = readFileSync(await download.path());
    check(file.equals(Buffer.from(large, "utf8")), `the download is the stored text exactly (${file.length} bytes)`);
    check(/^tollivar\.save\.broken-\d{8}-\d{6}\.txt$/.test(download.suggestedFilename()),
      `the download is named after the time (${download.suggestedFilename()})`);
  }

  await hideAndShow(page);
  let items = await storedItems(page);
  check(asideItems(items).length === 0, `no copy is left in the storage (${asideItems(items).join(", ")})`);
  // A fresh start begins in the boot scene, which settles consent and saves it at once (outside the
  // area, as this browser says it is); the tutorial's keys wait for the notification question.
  const save = parseSave(items[kSaveItem]);
  check(save.privacy === 1 && save.consents === 7, `a fresh game is saved in its place (consents ${save.consents})`);
  shown = await notes(page);
  check(shown.storage === "", `saving works again ("${shown.storage}")`);

  await page.reload();
  await waitFirstFrame(page);
  shown = await notes(page);
  check(shown.exported === "", "the next start offers nothing again");

  // Small corrupt saves fit beside the fresh one; each new one replaces the copy before it.
  for (const text of ["first unreadable save", "second unreadable save"]) {
    await plant(page, server.url, { [kSaveItem]: text });
    await startGame(page, server.url);
  }
  items = await storedItems(page);
  const kept = asideItems(items);
  check(kept.length === 1 && items[kept[0]] === "second unreadable save",
    `only the newest unreadable save is kept (${kept.map((key) => `${key}: ${items[key]}`).join(", ")})`);
  shown = await notes(page);
  check(shown.exported === "", "a save that could be kept is not offered as a download");
  check(pageErrors.length === 0, `no page errors${pageErrors.length ? ": " + pageErrors.join("; ") : ""}`);
} finally {
  await browser.close();
  await server.stop();
}

finish();
