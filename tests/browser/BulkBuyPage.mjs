// Buying in bulk on the web page, by touch, on a 390 x 844 phone from the game's own server: the
// upgrade tab's x10 buys ten levels with one press and is kept in the save, so that after a reload
// the next press buys ten more. A screenshot of the tab is left beside the build.
//
//   node tests/browser/BulkBuyPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server [--shots DIR]
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

// Where things are on the phone's screen (CSS pixels): the offline earnings' claim, the Upgrade
// tab button at the bottom, and on the open tab (whose list takes the tall phone's extra height) the
// switch's x10 and the undershirt's buy button.
const kClaim = [195, 524], kUpgradeTab = [52, 800], kTen = [305, 554], kBuyUndershirt = [323, 597];

// A returning player at level 4 with money for a few tens of levels, x1 as every save starts.
const kReturning = ["tollivar-preferences 1", "int firstInit 1", "int level 4", "float money 250000", "int ruby 12",
  "int tutoUI 10", "int tuto 2", "int tutoUpgrade 1", "int Notif 1", "int privacy 1", "int isFirstTime 1",
  "int consents 7", "end 11", ""].join("\n");

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
const frames = async (page, n) => {
  for (let i = 0; i < n; i++) await nextFrame(page);
};
const tap = async (page, [x, y], settle = 10) => {
  await page.touchscreen.tap(x, y);
  await frames(page, settle);
};
const readSave = async (page) => parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
// The game as a returning player meets it: the offline earnings claimed, the upgrade tab open.
const openUpgrades = async (page) => {
  await waitFirstFrame(page);
  await frames(page, 120);
  await tap(page, kClaim, 60);
  await tap(page, kUpgradeTab, 60);
};

const server = await startServer(args.server, args.root);
const browser = await launchBrowser({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
try {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.addInitScript(([item, text]) => {
    if (!sessionStorage.getItem("seeded")) {
      localStorage.setItem(item, text);
      sessionStorage.setItem("seeded", "1");
    }
  }, [kSaveItem, kReturning]);
  await page.goto(server.url);
  await openUpgrades(page);
  await tap(page, kTen);
  await tap(page, kBuyUndershirt, 30);
  let save = await readSave(page);
  check(save.levelItemnbrbills === 10, `one press with x10 buys ten levels (${save.levelItemnbrbills})`);
  check(save.buyAmount === 1, `the choice is in the save (${save.buyAmount})`);
  if (args.shots) await page.screenshot({ path: join(args.shots, "bulk_buy_page.png") });

  await page.reload();
  await openUpgrades(page);
  await tap(page, kBuyUndershirt, 30);
  save = await readSave(page);
  check(save.levelItemnbrbills === 20, `after a reload the kept x10 buys ten more (${save.levelItemnbrbills})`);
  check(errors.length === 0, `no page errors (${errors.join("; ")})`);
} finally {
  await browser.close();
  await server.stop();
}
finish();
