// Calm frames (reduced motion) on the page: a browser that prefers reduced motion starts the game
// calm, saving no choice (the player's choice in the settings panel would be kept on the device);
// one that does not starts it moving. Headless Chromium from the game's own server.
//
//   node tests/browser/MotionPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

const kSaveItem = "tollivar.save";
const kCalmLine = "Reduced motion: on (the device asks for it)";
// A returning player who settled consent and the notification question before: the game scene
// starts at once.
const kReturning = ["tollivar-preferences 1", "int firstInit 1", "int tutoUI 10", "int tuto 2", "int tutoUpgrade 1",
  "int Notif 1", "int privacy 1", "int isFirstTime 1", "int consents 7", "end 8", ""].join("\n");

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));

// Starts the game in a browser that prefers reduced motion or not; what its console said by the
// time the game played a second, and its save.
async function start(server, reducedMotion) {
  const browser = await launchBrowser({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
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
    for (let i = 0; i < 60; i++) await nextFrame(page);
    const save = parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
    return { lines, save };
  } finally {
    await browser.close();
  }
}

const server = await startServer(args.server, args.root);
try {
  const calm = await start(server, "reduce");
  check(calm.lines.some((line) => line.endsWith(kCalmLine)),
    `a browser that prefers reduced motion starts the game calm ("${kCalmLine}")`);
  check(calm.save && !("reduceMotion" in calm.save), "the device's wish is not saved as a choice");
  const moving = await start(server, "no-preference");
  check(!moving.lines.some((line) => line.includes("Reduced motion: on")),
    "a browser with no such wish starts the game moving");
  check(moving.lines.some((line) => line.startsWith("[boot] ")), "the page's own lines were heard (its console was read)");
} finally {
  await server.stop();
}
finish();
