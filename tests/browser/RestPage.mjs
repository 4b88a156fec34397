// The page at rest and hidden, in headless Chromium on a 390 x 844 phone from the game's own server.
// The frames it draws are counted on its canvas (the tasks in which it drew, with no frames asked for
// by the count itself): playing, every frame is drawn; five seconds after the last tap about one in
// four is, and a tap brings every frame back; reported hidden (as a tab in the background), the page
// draws nothing and its renderer takes under 2 % of a core; shown again, it draws again.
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
  await page.addInitScript(([text]) => {
    if (!sessionStorage.getItem("tollivar-rest")) {
      sessionStorage.setItem("tollivar-rest", "1");
      localStorage.setItem("tollivar.save", text);
    }
  }, [kSave]);
  await page.addInitScript(countDrawnFrames);
  await page.goto(server.url);
  await waitFirstFrame(page);
  await sleep(1500);
  await tap(page, kClaim);

  const playing = await drawnPerSecond(page, 3, true);
  check(playing > 30, `playing, every frame is drawn (${playing.toFixed(1)} a second)`);
  await sleep(5500);
  const resting = await drawnPerSecond(page, 3);
  check(resting > 8 && resting < 20, `five seconds after the last tap, one frame in four is drawn (${resting.toFixed(1)} a second)`);
  const woken = await drawnPerSecond(page, 2, true);
  check(woken > 30, `a tap brings every frame back (${woken.toFixed(1)} a second)`);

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
  check(back > 30, `shown again, the page draws every frame (${back.toFixed(1)} a second)`);
  check(errors.length === 0, `no page errors (${errors.join("; ")})`);
} finally {
  await browser.close();
  await server.stop();
}
finish();
