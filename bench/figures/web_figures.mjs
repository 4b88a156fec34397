// Frames a second and CPU of the web page in headless Chromium on a phone-shaped page (390 x 844 CSS
// pixels at device scale 3 by default), and the bytes a cold load takes on the wire.
//
// Each case loads the page with a save of its own (from a fresh profile), lets it settle, then plays
// a pattern of input through Chromium's own input events for a while:
//
//   idle      nothing happens after the start
//   rest      nothing happens, measured from 6 s after the last tap (the game at rest)
//   hidden    the page reported hidden (as a tab in the background), measured 1 s after
//   tapping   ten taps a second on the stage
//   swiping   fast swipes up the stage, about four a second (a hot streak, bills in the air)
//   boss      the same swipes during a boss battle whose goal is out of reach
//
// and reads the frames the page drew (the animation frames or timer calls in which it drew on its
// canvas; a count that asks for no frames of its own), the page's main-thread busy time (Chromium's TaskDuration) and the CPU time of every
// Chromium process (its software raster and compositor included).
//
//   node bench/figures/web_figures.mjs --root build/web/apps/web/page \
//        --server build/release/apps/server/tollivar-server [--seconds 10] [--label NAME]
//        [--width 390 --height 844 --scale 3] [--cases idle,rest,hidden,tapping,swiping,boss]
import { readdirSync, readFileSync } from "node:fs";
import { launchBrowser, parseArgs, startServer } from "../../tests/browser/Browser.mjs";
import { openCase, playStep, sleep } from "./WebCases.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const seconds = Number(args.seconds || 10);
const width = Number(args.width || 390);
const height = Number(args.height || 844);
const scale = Number(args.scale || 3);
const label = args.label || "";
const cases = (args.cases || "idle,rest,hidden,tapping,swiping,boss").split(",");
// Every process started under this one (Chromium's browser, renderer, GPU and utility processes).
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

// CPU seconds (user and system) used so far by Chromium's processes.
function chromiumCpuSeconds() {
  let ticks = 0;
  for (const pid of descendants(process.pid)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return ticks / 100; // USER_HZ
}

// The case's input for about `seconds`.
async function play(page, kind) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) await playStep(page, kind, width, height);
}

async function runCase(serverUrl, kind) {
  // The frames the page drew: the tasks (an animation frame, a timer) in which anything was drawn
  // on a canvas. The count asks for no frames of its own, so that the page's own pace is measured.
  const countFrames = () => {
    window.__frames = 0;
    let counted = false;
    const proto = CanvasRenderingContext2D.prototype;
    for (const name of ["clearRect", "fillRect", "drawImage", "fill", "fillText"]) {
      const real = proto[name];
      proto[name] = function (...a) {
        if (!counted) {
          counted = true;
          window.__frames++;
          queueMicrotask(() => (counted = false));
        }
        return real.apply(this, a);
      };
    }
  };
  const { browser, page } = await openCase(serverUrl, kind, { width, height, scale, initScript: countFrames });
  try {
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const busy = async () =>
      (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    if (kind === "rest") await sleep(3000);
    if (kind === "hidden") {
      await page.evaluate(() => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await sleep(1000);
    }
    const frames0 = await page.evaluate(() => window.__frames);
    const busy0 = await busy();
    const cpu0 = chromiumCpuSeconds();
    const wall0 = performance.now();
    await play(page, kind);
    const frames1 = await page.evaluate(() => window.__frames);
    const busy1 = await busy();
    const cpu1 = chromiumCpuSeconds();
    const wall = (performance.now() - wall0) / 1000;
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return `${c.width}x${c.height}`;
    });
    return { fps: (frames1 - frames0) / wall, main: (100 * (busy1 - busy0)) / wall, cpu: (100 * (cpu1 - cpu0)) / wall, canvas };
  } finally {
    await browser.close();
  }
}

// The bytes a cold load (fresh profile) takes on the wire, headers included, until the first frame.
async function coldLoadBytes(serverUrl) {
  const browser = await launchBrowser({ viewport: { width, height }, deviceScaleFactor: scale });
  try {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send("Network.enable");
    let bytes = 0;
    let files = 0;
    cdp.on("Network.loadingFinished", (event) => {
      bytes += event.encodedDataLength;
      files++;
    });
    await page.goto(serverUrl);
    await page.waitForFunction(() => performance.getEntriesByName("tollivar-first-frame").length > 0, null, {
      timeout: 20000,
    });
    await sleep(1000);
    return { bytes, files };
  } finally {
    await browser.close();
  }
}

const server = await startServer(args.server, args.root);
try {
  const wire = await coldLoadBytes(server.url);
  console.log(`${label}page cold load: ${wire.bytes} bytes on the wire over ${wire.files} files`);
  for (const kind of cases) {
    const r = await runCase(server.url, kind);
    console.log(
      `${label}page ${width}x${height}@${scale} (canvas ${r.canvas}) ${kind.padEnd(8)} ${r.fps.toFixed(1).padStart(5)} fps  ` +
        `main thread ${r.main.toFixed(0).padStart(3)} %  Chromium CPU ${r.cpu.toFixed(0).padStart(4)} %`,
    );
  }
} finally {
  await server.stop();
}
