// Calm frames (reduced motion) on the page: a browser that prefers reduced motion starts the game
// calm, saving no choice; one that does not starts it moving, and the player's press of the
// settings row's switch is kept on the device. The statistics page opens from its row. Headless
// Chromium from the game's own server; screenshots of the panel and the page are left with --shots.
//
//   node tests/browser/MotionPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

const kSaveItem = "tollivar.save";
const kCalmLine = "Reduced motion: on (the device asks for it)";
// A returning player who settled consent and the notification question before: the game scene
// starts at once.
const kReturning = ["tollivar-preferences 1", "int firstInit 1", "int level 3", "int tutoUI 10", "int tuto 2", "int tutoUpgrade 1",
  "int Notif 1", "int privacy 1", "int isFirstTime 1", "int consents 7", "end 9", ""].join("\n");

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
const frames = async (page, n) => {
  for (let i = 0; i < n; i++) await nextFrame(page);
};

// A phone: the 1080 x 1920 reference screen fits its width and is centred in its height.
const kViewport = { width: 390, height: 844 };
const kScale = kViewport.width / 1080;
const kTop = (kViewport.height / kScale - 1920) / 2;
const toClient = ([x, y]) => ({ x: x * kScale, y: (1920 - y + kTop) * kScale });
const tap = async (page, at, settle = 8) => {
  const client = toClient(at);
  await page.touchscreen.tap(client.x, client.y);
  await frames(page, settle);
};
const kGear = [1008, 1864 + kTop], kClaim = [540, 675];
// The panel's rows stand from "Export" (its middle at 1500) down, 20 apart (data/settings.json), in
// the order of src/scenes/SettingsRowList.inc: where this test's rows are is read from there. A row
// is 150 high, a choice (language, text size) 210.
const kRows = readFileSync(new URL("../../src/scenes/SettingsRowList.inc", import.meta.url), "utf8")
  .split("\n").filter((line) => line.startsWith("SETTINGS_ROW(")).map((line) => line.slice(13, -1));
const kRowHeight = (builder) => (["BuildLanguageRow", "BuildTextSizeRow"].includes(builder) ? 210 : 150);
const rowY = (builder) => {
  let y = 1500;
  for (let i = 1; i <= kRows.indexOf(builder); i++) y -= kRowHeight(kRows[i - 1]) / 2 + 20 + kRowHeight(kRows[i]) / 2;
  return y;
};
const kSwitch = [876, rowY("BuildReduceMotionRow")], kShow = [851, rowY("BuildStatisticsRow")];

// Starts the game in a browser that prefers reduced motion or not; what its console said by the
// time the game played a second, and its save.
async function start(server, reducedMotion) {
  const browser = await launchBrowser({
    viewport: kViewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    locale: "en-US", timezoneId: "Europe/Paris", reducedMotion,
  });
  try {
    const page = await browser.context.newPage();
    const lines = [];
    page.on("console", (message) => lines.push(message.text()));
    await page.goto(server.url + "time");
    await page.evaluate(([item, text]) => { localStorage.clear(); localStorage.setItem(item, text); },
      [kSaveItem, kReturning]);
    await page.goto(server.url + "?verbose");
    await waitFirstFrame(page);
    await frames(page, 60);
    const readSave = async () => parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
    const save = await readSave();
    const atStart = lines.slice();
    let chosen = null;
    if (reducedMotion !== "reduce") {
      // The player claims the offline earnings a returning player meets first, then turns calm
      // frames on: kept in the save as the device's choice.
      await tap(page, kClaim, 90);
      await tap(page, kGear);
      await tap(page, kSwitch);
      if (args.shots) await page.screenshot({ path: join(args.shots, "motion_row.png") });
      await page.waitForFunction(([item]) => /\nint reduceMotion 1\n/.test(localStorage.getItem(item) || ""),
        [kSaveItem], { timeout: 15000 }).catch(() => {});
      chosen = await readSave();
      await tap(page, kShow);
      if (args.shots) await page.screenshot({ path: join(args.shots, "statistics_page.png") });
    }
    return { atStart, lines, save, chosen };
  } finally {
    await browser.close();
  }
}

const server = await startServer(args.server, args.root);
try {
  const calm = await start(server, "reduce");
  check(calm.atStart.some((line) => line.endsWith(kCalmLine)),
    `a browser that prefers reduced motion starts the game calm ("${kCalmLine}")`);
  check(calm.save && !("reduceMotion" in calm.save), "the device's wish is not saved as a choice");
  const moving = await start(server, "no-preference");
  check(!moving.atStart.some((line) => line.includes("Reduced motion: on")),
    "a browser with no such wish starts the game moving");
  check(moving.atStart.some((line) => line.startsWith("[boot] ")), "the page's own lines were heard (its console was read)");
  check(moving.lines.some((line) => line.endsWith("Reduced motion: on")), "a press of the row's switch turns calm frames on");
  check(moving.chosen && moving.chosen.reduceMotion === 1, `the choice is saved ("reduceMotion" ${moving.chosen?.reduceMotion})`);
} finally {
  await server.stop();
}
finish();
