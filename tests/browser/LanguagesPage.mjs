// The languages and the text size on the web page, by touch, in headless Chromium on a 390 x 844
// phone from the game's own server. A German browser shows the game in German at its first start
// and writes nothing of it to the save; the settings panel's "Language" row then chooses French,
// saved as its number and shown at once with every key as it was (no reward offered again);
// "TextSize" chooses 150 %; and a reload keeps both. Screenshots of each step are left beside the build for
// people to look at (the page's font draws every letter of the four languages).
//
//   node tests/browser/LanguagesPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server [--shots DIR]
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

// A phone: the 1080 x 1920 reference screen fits its width and is centred in its height.
const kViewport = { width: 390, height: 844 };
const kScale = kViewport.width / 1080;
const kTop = (kViewport.height / kScale - 1920) / 2;
const toClient = (x, y) => ({ x: x * kScale, y: (1920 - y + kTop) * kScale });

// The gear in the header; on the panel (its list scrolled to the top, under the music's rows) the
// "Language" row's French option and the "TextSize" row's 150 %; the offline earnings pop-up's
// claim button.
const kGear = [1008, 1864 + kTop], kFrench = [540, 681], kLargest = [830, 451], kClaim = [540, 675];
const kClose = [960, 1660];

// A returning player at level 12 who settled consent and the notification question before.
const kReturning = ["tollivar-preferences 1", "int firstInit 1", "int level 12", "float money 1234.5", "int ruby 35",
  "int influence 7", "float moneyNeed 1000000", "int tutoUI 10", "int tuto 2", "int tutoUpgrade 1", "int Notif 1", "int privacy 1",
  "int isFirstTime 1", "int consents 7", "end 13", ""].join("\n");

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
const frames = async (page, n) => {
  for (let i = 0; i < n; i++) await nextFrame(page);
};
const tap = async (page, [x, y], settle = 6) => {
  const at = toClient(x, y);
  await page.touchscreen.tap(at.x, at.y);
  await frames(page, settle);
};
const readSave = async (page) => parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
const waitForSave = (page, test, timeout = 10000) =>
  page.waitForFunction(
    ([item, source]) => new Function("text", source)(localStorage.getItem(item) || ""),
    [kSaveItem, test],
    { timeout }
  ).then(() => true, () => false);
const shot = async (page, name) => {
  if (args.shots) await page.screenshot({ path: join(args.shots, `languages_${name}.png`) });
};
const game = ["level", "money", "ruby", "influence", "currMoney", "currStep", "moneyNeed"];
const differs = (a, b) => game.filter((name) => a[name] !== b[name]);

const server = await startServer(args.server, args.root);
const browser = await launchBrowser({
  viewport: kViewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  locale: "de-DE", timezoneId: "Europe/Berlin",
});
try {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error" && !/^Failed to load resource/.test(message.text())) errors.push(message.text());
  });
  await page.goto(server.url + "time");
  check(await page.evaluate(() => navigator.language) === "de-DE", "the browser reads German");
  await page.evaluate(([item, text]) => { localStorage.clear(); localStorage.setItem(item, text); },
    [kSaveItem, kReturning]);
  await page.goto(server.url + "?verbose");
  await waitFirstFrame(page);
  await frames(page, 30);
  await shot(page, "de_welcome");
  await tap(page, kClaim, 90);
  check(await waitForSave(page, "return /\\nfloat currMoney 1\\n/.test(text)"), "the claim is saved");
  await shot(page, "de_stage");
  const before = await readSave(page);
  check(!("language" in before) && !("textSize" in before), "the browser's language is followed, nothing of it saved");

  await tap(page, kGear);
  await shot(page, "de_panel");
  await tap(page, kFrench, 30);
  check(await waitForSave(page, "return /\\nint language 2\\n/.test(text)"), "\"Français\" saves the language as 2");
  await frames(page, 30);
  const french = await readSave(page);
  check(differs(before, french).length === 0, `the game is as it was (differ: ${differs(before, french).join(", ")})`);
  // The panel stays open, in French.
  await shot(page, "fr_panel");
  await tap(page, kLargest, 30);
  check(await waitForSave(page, "return /\\nint textSize 2\\n/.test(text)"), "\"150 %\" saves the text size as 2");
  await shot(page, "fr_150_panel");
  await tap(page, kClose, 30);
  await shot(page, "fr_150");
  const larger = await readSave(page);
  check(differs(before, larger).length === 0, `the game is still as it was (differ: ${differs(before, larger).join(", ")})`);

  await page.reload();
  await waitFirstFrame(page);
  await frames(page, 30);
  const reloaded = await readSave(page);
  check(reloaded.language === 2 && reloaded.textSize === 2, "a reload keeps the language and the text size");
  await shot(page, "fr_150_reloaded");
  check(errors.length === 0, `no errors on the page (${errors.join("; ")})`);
} finally {
  await browser.close();
  await server.stop();
}
finish();
