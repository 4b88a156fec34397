// Where a frame of the page spends its drawing time. Plays a case (as web_figures.mjs does), records
// every call the game makes on its canvas during one frame, then draws that frame again and again
// on a spare canvas of the same size, whole and with one kind of call left out at a time, and prints
// the time each takes (the median and the fastest of the runs; the machine's other work moves the
// median more) and how many calls of each kind the frame holds.
//
// A software-rastered canvas does its drawing when the frame is handed on, not in the calls: the
// times are taken up to a one-pixel read, which makes it draw everything first.
//
//   node bench/figures/web_frame_costs.mjs --root build/web/apps/web/page \
//        --server build/release/apps/server/tollivar-server [--case tapping] [--runs 40]
import { parseArgs, startServer } from "../../tests/browser/Browser.mjs";
import { openCase, playStep, sleep } from "./WebCases.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const kind = args.case || "tapping";
const runs = Number(args.runs || 40);
const width = 390, height = 844, scale = 3;

// In the page, before the game: every call on the game's canvas is noted while window.__calls is an
// array, with the transform and alpha it was made under.
function recordCalls() {
  const proto = CanvasRenderingContext2D.prototype;
  const getTransform = proto.getTransform;
  const getAlpha = Object.getOwnPropertyDescriptor(proto, "globalAlpha").get;
  window.__calls = null;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (name === "constructor" || typeof d.value !== "function") continue;
    proto[name] = function (...a) {
      if (window.__calls && this.canvas.id === "canvas")
        window.__calls.push({ m: name, a, t: getTransform.call(this), alpha: getAlpha.call(this) });
      return d.value.apply(this, a);
    };
  }
  for (const prop of ["globalAlpha", "fillStyle", "strokeStyle", "lineWidth", "font", "textAlign", "textBaseline",
    "lineCap", "lineJoin", "miterLimit", "imageSmoothingEnabled", "globalCompositeOperation"]) {
    const d = Object.getOwnPropertyDescriptor(proto, prop);
    Object.defineProperty(proto, prop, {
      get: d.get,
      set(v) {
        if (window.__calls && this.canvas.id === "canvas") window.__calls.push({ p: prop, v });
        d.set.call(this, v);
      },
      configurable: true,
    });
  }
}

// In the page: one frame's calls, then the timings of drawing them again with each kind left out.
async function measureFrame(runs) {
  const calls = [];
  window.__calls = calls;
  let marking = true;
  const mark = () => {
    if (!marking) return;
    calls.push({ m: "frame" });
    requestAnimationFrame(mark);
  };
  requestAnimationFrame(mark);
  await new Promise((done) => setTimeout(done, 200));
  marking = false;
  window.__calls = null;
  const starts = calls.flatMap((c, i) => (c.m === "frame" ? [i] : []));
  if (starts.length < 3) return { error: "no whole frame was drawn in 200 ms" };
  const frame = calls.slice(starts[1] + 1, starts[2]);

  const turned = (c) => Math.abs(c.t.b) > 1e-4 || Math.abs(c.t.c) > 1e-4;
  const isDraw = (c) => c.m === "drawImage";
  const isFill = (c) => c.m === "fill" || c.m === "fillRect" || c.m === "stroke" || c.m === "fillText";
  const kinds = {
    "pictures turned": (c) => isDraw(c) && turned(c),
    "pictures faded": (c) => isDraw(c) && c.alpha < 1 && !turned(c),
    "pictures upright": (c) => isDraw(c) && c.alpha >= 1 && !turned(c),
    "shapes": isFill,
  };
  const spare = document.createElement("canvas");
  const game = document.getElementById("canvas");
  spare.width = game.width;
  spare.height = game.height;
  const ctx = spare.getContext("2d");
  const drawAll = (leaveOut) => {
    ctx.save();
    for (const c of frame) {
      if (c.p) ctx[c.p] = c.v;
      else if (!leaveOut || !leaveOut(c)) ctx[c.m](...c.a);
    }
    ctx.restore();
  };
  const time = async (leaveOut) => {
    const times = [];
    for (let k = 0; k < runs; k++) {
      ctx.getImageData(0, 0, 1, 1);
      const t0 = performance.now();
      drawAll(leaveOut);
      ctx.getImageData(0, 0, 1, 1);
      times.push(performance.now() - t0);
      await new Promise((done) => setTimeout(done, 0));
    }
    times.sort((a, b) => a - b);
    return { median: times[times.length >> 1], fastest: times[0] };
  };
  const rows = [{ what: "the whole frame", calls: frame.filter((c) => !c.p).length, ...(await time(null)) }];
  for (const [what, test] of Object.entries(kinds))
    rows.push({ what: `without ${what}`, calls: frame.filter((c) => !c.p && test(c)).length, ...(await time(test)) });
  rows.push({ what: "the whole frame again", calls: rows[0].calls, ...(await time(null)) });
  return { rows, canvas: `${spare.width}x${spare.height}` };
}

const server = await startServer(args.server, args.root);
try {
  const { browser, page } = await openCase(server.url, kind, { width, height, scale, initScript: recordCalls });
  try {
    let playing = true;
    const player = (async () => {
      while (playing) await playStep(page, kind, width, height);
    })();
    await sleep(3000);
    const result = await page.evaluate(measureFrame, runs);
    playing = false;
    await player;
    if (result.error) throw new Error(result.error);
    console.log(`page ${width}x${height}@${scale} (canvas ${result.canvas}), a frame while ${kind}:`);
    for (const r of result.rows)
      console.log(`  ${r.what.padEnd(28)} ${String(r.calls).padStart(5)} calls  ` +
        `${r.median.toFixed(1).padStart(5)} ms median  ${r.fastest.toFixed(1).padStart(5)} ms fastest`);
  } finally {
    await browser.close();
  }
} finally {
  await server.stop();
}
