// The page at rest and hidden, in headless Chromium on a 390 x 844 phone from the game's own server.
// The frames it draws are counted on its canvas (the tasks in which it drew, with no frames asked for
// by the count itself), its state read in its console (?verbose): playing, every frame is drawn
// ("Awake: every frame drawn"); five seconds after the last tap one in four is ("At rest: one frame
// in 4 drawn"), never more than 15 a second, and a tap brings every frame back; reported hidden (as
// a tab in the background), the page draws nothing and its renderer takes under 2 % of a core;
// shown again, it draws again. How many frames a loaded machine draws is its own: only the cap at
// rest is a number.
//
//   node tests/browser/RestPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
import { readdirSync, readFileSync } from "node:fs";
import { launchBrowser, makeChecks, parseArgs, startServer, waitFirstFrame } from "./Browser.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

const kViewport = { width: 390, height: 844 };
const kScale = kViewport.width / 1080;
const kTop = (kViewport.height / kScale - 1920) / 2;
const toClient = (x, y) => ({ x: x * kScale, y: (1920 - y + kTop) * kScale });
// A returning player past the tutorial who settled consent and the notification question before.
const kSave = ["tollivar-preferences 1", "int consents 7", "int firstInit 1", "int isFirstTime 1", "int level 3",
  "float moneyNeed 1000000", "int Notif 1", "int privacy 1", "int tuto 2", "int tutoUI 10", "int tutoUpgrade 1",
  "end 10", ""].join("\n");
// The offline earnings pop-up's claim button, and the stage.
const kClaim = [540, 675], kStage = [540, 1000];

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The processes started under this one (Chromium's browser, renderers and helpers), not other
// programs' Chromiums on the same machine.
function descendants(root) {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const queue = [root];
  while (queue.length) {
    const pid = queue.pop();
    for (const [child, parent] of parents) {
      if (parent === pid) {
        found.push(child);
        queue.push(child);
      }
    }
  }
  return found;
}

// CPU seconds (user and system) of our Chromium's renderer processes so far.
function rendererCpuSeconds() {
  let ticks = 0;
  for (const pid of descendants(process.pid)) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return ticks / 100; // USER_HZ
}

// Counts the tasks (an animation frame, a timer) in which the page drew on a canvas.
function countDrawnFrames() {
  window.__drawn = 0;
  let counted = false;
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ["clearRect", "fillRect", "drawImage", "fill", "fillText"]) {
    const real = proto[name];
    proto[name] = function (...a) {
      if (!counted) {
        counted = true;
        window.__drawn++;
        queueMicrotask(() => (counted = false));
      }
      return real.apply(this, a);
    };
  }
}

const setHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

const tap = async (page, [x, y]) => {
  const at = toClient(x, y);
  await page.touchscreen.tap(at.x, at.y);
};

// Frames drawn a second over `seconds`, tapping the stage five times a second if asked.
async function drawnPerSecond(page, seconds, tapping = false) {
  const drawn0 = await page.evaluate(() => window.__drawn);
  const wall0 = performance.now();
  const end = wall0 + seconds * 1000;
  while (performance.now() < end) {
    if (tapping) await tap(page, kStage);
    await sleep(200);
  }
  const drawn1 = await page.evaluate(() => window.__drawn);
  return (drawn1 - drawn0) / ((performance.now() - wall0) / 1000);
}

const server = await startServer(args.server, args.root);
const browser = await launchBrowser({ viewport: kViewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  locale: "en-US", timezoneId: "Europe/Paris" });
try {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  // Whether a console line with `text` came after the first `from` lines, waiting up to `ms`.
  const said = async (text, from, ms = 0) => {
    const end = Date.now() + ms;
    for (;;) {
      if (lines.slice(from).some((l) => l.includes(text))) return true;
      if (Date.now() >= end) return false;
      await sleep(100);
    }
  };
  await page.addInitScript(([text]) => {
    if (!sessionStorage.getItem("tollivar-rest")) {
      sessionStorage.setItem("tollivar-rest", "1");
      localStorage.setItem("tollivar.save", text);
    }
  }, [kSave]);
  await page.addInitScript(countDrawnFrames);
  await page.goto(`${server.url}?verbose`);
  await waitFirstFrame(page);
  await sleep(1500);
  await tap(page, kClaim);

  let from = lines.length;
  const playing = await drawnPerSecond(page, 3, true);
  check(playing > 0 && !(await said("At rest", from)), `playing, every frame is drawn (${playing.toFixed(1)} a second, never at rest)`);
  from = lines.length;
  check(await said("At rest: one frame in 4 drawn", from, 8000), "five seconds after the last tap, one frame in four is drawn");
  await sleep(300);
  const resting = await drawnPerSecond(page, 3);
  check(resting > 0 && resting <= 16, `at rest, 15 frames a second at most (${resting.toFixed(1)})`);
  from = lines.length;
  await tap(page, kStage);
  check(await said("Awake: every frame drawn", from, 2000), "a tap brings every frame back");
  const woken = await drawnPerSecond(page, 1, true);
  check(woken > 0, `awake, the page draws (${woken.toFixed(1)} frames a second)`);

  await setHidden(page, true);
  await sleep(500);
  const cpu0 = rendererCpuSeconds();
  const wall0 = performance.now();
  const hidden = await drawnPerSecond(page, 3);
  const cpu = (100 * (rendererCpuSeconds() - cpu0)) / ((performance.now() - wall0) / 1000);
  check(hidden === 0, `hidden, nothing is drawn (${hidden.toFixed(1)} a second)`);
  check(cpu < 2, `hidden, the renderer takes under 2 % of a core (${cpu.toFixed(1)} %)`);
  await setHidden(page, false);
  const back = await drawnPerSecond(page, 2, true);
  check(back > 0, `shown again, the page draws (${back.toFixed(1)} frames a second)`);
  check(errors.length === 0, `no page errors (${errors.join("; ")})`);
} finally {
  await browser.close();
  await server.stop();
}
finish();
