// A session played by touch on the web page (?record) on a 390 x 844 phone from the game's own
// server, saved with the settings panel's "Save a replay" (a download) and replayed headless by
// tollivar-sim to the last digit:
// the offline earnings claimed, taps on the stage, a swipe across it, the upgrade tab opened and a
// buy button held, the menu closed, the boss battle (the developer's key) and a money rain in it.
//
//   node tests/browser/ReplayPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server \
//       --sim build/debug/apps/sim/tollivar-sim
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const args = parseArgs(process.argv.slice(2), ["root", "server", "sim"]);
const { check, finish } = makeChecks();

// A phone: the 1080 x 1920 reference screen fits its width and is centred in its height; what is
// anchored to the screen's bottom (the menu, the boosters) sits kTop lower than on the reference.
const kViewport = { width: 390, height: 844 };
const kScale = kViewport.width / 1080;
const kTop = (kViewport.height / kScale - 1920) / 2;
const toClient = ([x, y]) => ({ x: x * kScale, y: (1920 - y + kTop) * kScale });
const kClaim = [540, 675], kStage = [540, 1150], kUpgradeTab = [140, 110 - kTop], kFirstBuy = [894, 475];
// (The menu's close button rises with the menu on a tall phone, as its lists take the extra height.)
const kCloseMenu = [1010, 690], kMoneyRain = [987, 758 - kTop];
// The settings panel's gear (in the header, at the top of the phone's screen) and its "Save a
// replay" button.
const kGear = [1008, 1864 + kTop], kSaveReplay = [851, 1160];

// A game past its first steps, one step before its boss battle, with a money rain to start.
const kGame = ["tollivar-preferences 1", "int firstInit 1", "int level 3", "int currStep 8", "float money 50000",
  "float moneyNeed 1000000000", "int ruby 30", "int bonusCountmoneyRain 2", "int tutoUI 10", "int tuto 2",
  "int tutoUpgrade 1", "int Notif 1", "int privacy 1", "int isFirstTime 1", "int consents 7", "end 14", ""].join("\n");

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
const frames = async (page, n) => {
  for (let i = 0; i < n; i++) await nextFrame(page);
};

// A finger through the page's real touch events (the DevTools protocol's touch input).
class Finger {
  constructor(cdp) {
    this.cdp = cdp;
  }
  async send(type, point) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: point ? [{ ...toClient(point), id: 1 }] : [] });
  }
  async tap(page, point, settle = 8) {
    await this.send("touchStart", point);
    await this.send("touchEnd");
    await frames(page, settle);
  }
  async hold(page, point, heldFrames) {
    await this.send("touchStart", point);
    await frames(page, heldFrames);
    await this.send("touchEnd");
    await frames(page, 10);
  }
  async swipe(page, from, to, steps = 12) {
    await this.send("touchStart", from);
    for (let i = 1; i <= steps; i++) {
      await this.send("touchMove", [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps]);
      await nextFrame(page);
    }
    await this.send("touchEnd");
    await frames(page, 10);
  }
}

async function play(page, finger) {
  await waitFirstFrame(page);
  await frames(page, 90);
  await finger.tap(page, kClaim, 60);
  for (let i = 0; i < 6; i++) await finger.tap(page, kStage, 6);
  await finger.swipe(page, [300, 1000], [800, 1250]);
  await finger.tap(page, kUpgradeTab, 50);
  await finger.hold(page, kFirstBuy, 90);
  await finger.tap(page, kCloseMenu, 50);
  // The developer's key passes the step: the boss battle's intro, then the battle.
  await page.keyboard.press("Space");
  await frames(page, 380);
  await finger.tap(page, kMoneyRain, 30);
  for (let i = 0; i < 10; i++) await finger.tap(page, kStage, 6);
  await frames(page, 60);
}

const folder = mkdtempSync(join(tmpdir(), "tollivar-replay-page-"));
const server = await startServer(args.server, args.root);
const browser = await launchBrowser({ viewport: kViewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
try {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.addInitScript(([item, text]) => localStorage.setItem(item, text), [kSaveItem, kGame]);
  await page.goto(`${server.url}?record&dev`);
  const finger = new Finger(await page.context().newCDPSession(page));
  await play(page, finger);

  await finger.tap(page, kGear, 30);
  const [download] = await Promise.all([page.waitForEvent("download", { timeout: 10000 }), finger.tap(page, kSaveReplay, 20)]);
  if (args.shots) await page.screenshot({ path: join(args.shots, "replay_page.png") });
  const text = readFileSync(await download.path(), "utf8");
  const recording = join(folder, "page.scn");
  writeFileSync(recording, text);
  if (process.env.KEEP_RECORDING) writeFileSync(process.env.KEEP_RECORDING, text);
  check(download.suggestedFilename() === "tollivar-replay.scn", `the replay downloads as ${download.suggestedFilename()}`);
  for (const [kind, pattern] of [["touches down, moved and up", /^down [^\n]*\n(?:(?:step|steps|frames) [^\n]*\n)*move [^\n]*\n(?:[^\n]*\n)*?up /m],
    ["the key", /^keydown space$/m], ["the network clock's answer", /^answer http ok /m],
    ["grouped frames", /^(?:frames|steps) /m], ["a closing end", /\nend\n$/]]) {
    check(pattern.test(text), `the recording holds ${kind}`);
  }
  const expected = Object.fromEntries([...text.matchAll(/^expect (?:int|float) (\S+) (\S+)$/gm)].map((m) => [m[1], m[2]]));
  check(expected.bonusCountmoneyRain === "1", `the session started a money rain (${expected.bonusCountmoneyRain})`);
  check(expected.currStep === "9" || Number(expected.achievementStateBattle) >= 1,
    `the session came to the boss battle, in it at the end or won (step ${expected.currStep}, won ${expected.achievementStateBattle})`);
  check(Number(expected.levelItemnbrbills) > 2, `the hold on the buy button bought levels (${expected.levelItemnbrbills})`);

  const replay = spawnSync(args.sim, ["scenario", recording], { encoding: "utf8", timeout: 300000 });
  const summary = (replay.stdout || "").trim().split("\n").pop();
  const passed = /^(\d+) passed, 0 failed$/.exec(summary || "");
  check(replay.status === 0 && passed && Number(passed[1]) > 10,
    `the page's recording replays headless to the last digit (${summary})\n${(replay.stdout || "").slice(-3000)}`);
  check(!/other game data/.test(replay.stdout || ""), "the page played with the runner's game data, to the fingerprint");
  check(errors.length === 0, `no page errors (${errors.join("; ")})`);
} finally {
  await browser.close();
  await server.stop();
  rmSync(folder, { recursive: true, force: true });
}
finish();
