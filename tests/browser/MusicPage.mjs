// The music's rows of the settings panel on the web page, by touch, in headless Chromium on a
// 390 x 844 phone from the game's own server: the switch turns the music off and the level takes
// the step pressed, both kept in the page's save; after a reload the panel shows the switch off.
// Screenshots are left beside the build for people to look at.
//
//   node tests/browser/MusicPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server [--shots DIR]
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

// On the reference screen: the gear (in the header, above the reference's top), the offline
// earnings' claim a returning player meets first, the music's switch and two of its levels.
const kGear = [1008, 1864 + kTop], kClaim = [540, 675];
// The music's rows stand under the statistics, below what the panel shows at first: they are
// tapped with the list scrolled to its end (scrollToEnd), above the restore points.
const kMusic = [876, 871], kLow = [249, 622], kHigh = [831, 622];
// Left of the switch's middle: its back in the panel's button purple while on (the knob is on the
// right), the white knob while off.
const kSwitchBack = [826, 871];

const kReturning = ["tollivar-preferences 1", "int firstInit 1", "int level 4", "float money 1234.5", "int ruby 35",
  "float moneyNeed 1000000", "int tutoUI 10", "int tuto 2", "int tutoUpgrade 1", "int Notif 1", "int privacy 1",
  "int isFirstTime 1", "int consents 7", "end 12", ""].join("\n");

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
const frames = async (page, n) => {
  for (let i = 0; i < n; i++) await nextFrame(page);
};
const tap = async (page, [x, y], settle = 6) => {
  const at = toClient(x, y);
  await page.touchscreen.tap(at.x, at.y);
  await frames(page, settle);
};
// Two drags up the panel's list, one animation frame per 150 reference pixels, then the frames its
// spring-back takes: the list stands at its end.
const scrollToEnd = async (page) => {
  for (let n = 0; n < 2; n++) {
    const from = toClient(540, 500);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await frames(page, 1);
    for (let y = 650; y <= 1700; y += 150) {
      const at = toClient(540, y);
      await page.mouse.move(at.x, at.y);
      await frames(page, 1);
    }
    await page.mouse.up();
    await frames(page, 4);
  }
  await frames(page, 90);
};
const readSave = async (page) => parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
const waitForSave = (page, test, timeout = 10000) =>
  page.waitForFunction(
    ([item, source]) => new Function("text", source)(localStorage.getItem(item) || ""),
    [kSaveItem, test],
    { timeout }
  ).then(() => true, () => false);
const shot = async (page, name) => {
  if (args.shots) await page.screenshot({ path: join(args.shots, `music_${name}.png`) });
};
// The colour under a point of the reference screen, as the page shows it.
const colourAt = async (page, [x, y]) => {
  const at = toClient(x, y);
  const png = await page.screenshot({ clip: { x: at.x, y: at.y, width: 1, height: 1 }, scale: "css" });
  return page.evaluate(async (bytes) => {
    const image = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
    const canvas = new OffscreenCanvas(1, 1);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    return Array.from(context.getImageData(0, 0, 1, 1).data);
  }, Array.from(png));
};
const near = (rgba, hex) => {
  const want = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return want.every((v, i) => Math.abs(v - rgba[i]) < 40);
};

const server = await startServer(args.server, args.root);
const browser = await launchBrowser({
  viewport: kViewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: "en-US",
});
try {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error" && !/^Failed to load resource/.test(message.text())) errors.push(message.text());
  });
  await page.goto(server.url + "time");
  await page.evaluate(([item, text]) => { localStorage.clear(); localStorage.setItem(item, text); },
    [kSaveItem, kReturning]);
  await page.goto(server.url + "?dev&verbose");
  await waitFirstFrame(page);
  await frames(page, 30);
  await tap(page, kClaim, 90);

  await tap(page, kGear, 20);
  await scrollToEnd(page);
  await shot(page, "panel");
  check(near(await colourAt(page, kSwitchBack), "#6c5ce7"), "the music's switch shows on");
  await tap(page, kMusic, 10);
  check(await waitForSave(page, "return /\\nint musicOff 1\\n/.test(text)"), "the switch turns the music off, saved");
  await frames(page, 20);
  await shot(page, "off");
  const off = await colourAt(page, kSwitchBack);
  check(near(off, "#ffffff"), `and shows off (${off})`);
  await tap(page, kHigh, 10);
  check(await waitForSave(page, "return /\\nfloat musicLevel 1\\n/.test(text)"), "\"High\" is saved");
  await tap(page, kLow, 10);
  check(await waitForSave(page, "return /\\nfloat musicLevel 0.35\\n/.test(text)"), "\"Low\" is saved");
  await shot(page, "changed");
  const saved = await readSave(page);
  check(saved.Vol === undefined || saved.Vol === 0, "the header's sound switch is left as it was");

  await page.reload();
  await waitFirstFrame(page);
  await frames(page, 30);
  // The offline earnings come again with the reload, over the gear.
  await tap(page, kClaim, 90);
  await tap(page, kGear, 20);
  await scrollToEnd(page);
  await frames(page, 20);
  const reloaded = await colourAt(page, kSwitchBack);
  check(near(reloaded, "#ffffff"), `after a reload the switch still shows off (${reloaded})`);
  const again = await readSave(page);
  check(again.musicOff === 1 && again.musicLevel === 0.35, "and the save still holds both");
  await shot(page, "reloaded");
  check(errors.length === 0, `no page errors${errors.length ? ": " + errors.join("; ") : ""}`);
} finally {
  await browser.close();
  await server.stop();
}

finish();
