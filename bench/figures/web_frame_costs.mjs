// Where a frame of the page spends its drawing time. Plays a case (as web_figures.mjs does), records
// every call the game makes on its canvas during one frame, then draws that frame again and again
// on a spare canvas of the same size, whole and with one kind of call left out at a time, and prints
// the time each takes (the median and the fastest of the runs; the machine's other work moves the
// median more) and how many calls of each kind the frame holds. Then the pixels that frame fills, in
// screens (the canvas' own size): each call's shape measured under its transform and cut to the
// clip and the canvas, by kind, with the calls that fill most.
//
// A software-rastered canvas does its drawing when the frame is handed on, not in the calls: the
// times are taken up to a one-pixel read, which makes it draw everything first.
//
//   node bench/figures/web_frame_costs.mjs --root build/web/apps/web/page \
//        --server build/release/apps/server/tollivar-server [--case tapping] [--runs 40] [--top 12]
import { parseArgs, startServer } from "../../tests/browser/Browser.mjs";
import { openCase, playStep, sleep } from "./WebCases.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const kind = args.case || "tapping";
const runs = Number(args.runs || 40);
const top = Number(args.top || 12);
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
async function measureFrame([runs, top]) {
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
  // The pixels the frame fills: each call's area on the canvas (its shape's own area under the
  // transform, cut to the clip and the canvas by the share of its bounding box inside them), by kind,
  // in screens (the canvas' own pixel count), and the calls that fill most.
  const pixelsFilled = (frame, W, H, classify, top) => {
    const full = [0, 0, W, H];
    const cut = (a, b) => [Math.max(a[0], b[0]), Math.max(a[1], b[1]), Math.min(a[2], b[2]), Math.min(a[3], b[3])];
    const boxArea = (r) => Math.max(0, r[2] - r[0]) * Math.max(0, r[3] - r[1]);
    const dev = (t, x, y) => [t.a * x + t.c * y + t.e, t.b * x + t.d * y + t.f];
    const bounds = (subs) => {
      const r = [Infinity, Infinity, -Infinity, -Infinity];
      for (const s of subs) for (const [x, y] of s) {
        r[0] = Math.min(r[0], x); r[1] = Math.min(r[1], y); r[2] = Math.max(r[2], x); r[3] = Math.max(r[3], y);
      }
      return r;
    };
    const polyArea = (subs) => Math.abs(subs.reduce((sum, s) => sum + s.reduce((acc, p, i) => {
      const q = s[(i + 1) % s.length];
      return acc + p[0] * q[1] - q[0] * p[1];
    }, 0), 0)) / 2;
    const quad = (t, x, y, w, h) => [[dev(t, x, y), dev(t, x + w, y), dev(t, x + w, y + h), dev(t, x, y + h)]];
    const ctx = document.createElement("canvas").getContext("2d");
    let state = { clip: full, lineWidth: 1, font: "10px sans-serif", textAlign: "start", fillStyle: "" };
    const saved = [];
    let path = [];
    const totals = {};
    const biggest = [];
    const add = (kind, subs, area, c) => {
      const box = bounds(subs);
      const whole = boxArea(box);
      const shown = whole > 0 ? area * boxArea(cut(cut(box, state.clip), full)) / whole : 0;
      totals[kind] = (totals[kind] || 0) + shown;
      biggest.push({ kind, m: c.m, shown, alpha: c.alpha, style: String(state.fillStyle), box: box.map(Math.round) });
    };
    for (const c of frame) {
      if (c.p) {
        if (c.p in state) state[c.p] = c.v;
        continue;
      }
      const a = c.a;
      switch (c.m) {
        case "save": saved.push({ ...state }); break;
        case "restore": state = saved.pop() || { ...state, clip: full }; break;
        case "beginPath": path = []; break;
        case "moveTo": path.push([dev(c.t, a[0], a[1])]); break;
        case "lineTo": case "arcTo":
          if (!path.length) path.push([]);
          path[path.length - 1].push(dev(c.t, a[0], a[1]));
          break;
        case "rect": path.push(...quad(c.t, a[0], a[1], a[2], a[3])); break;
        case "ellipse": {
          const s = [];
          for (let k = 0; k < 32; k++) {
            const u = a[5] + (a[6] - a[5]) * k / 32;
            s.push(dev(c.t, a[0] + a[2] * Math.cos(u), a[1] + a[3] * Math.sin(u)));
          }
          path.push(s);
          break;
        }
        case "clip": state.clip = cut(state.clip, bounds(path)); break;
        case "fill": add(classify(c), path, polyArea(path), c); break;
        case "stroke": {
          const scale = Math.sqrt(Math.abs(c.t.a * c.t.d - c.t.b * c.t.c));
          let length = 0;
          for (const s of path) for (let i = 1; i < s.length; i++)
            length += Math.hypot(s[i][0] - s[i - 1][0], s[i][1] - s[i - 1][1]);
          add(classify(c), path, length * state.lineWidth * scale, c);
          break;
        }
        case "fillRect": case "clearRect": {
          const q = quad(c.t, a[0], a[1], a[2], a[3]);
          add(c.m === "clearRect" ? "clear" : classify(c), q, polyArea(q), c);
          break;
        }
        case "drawImage": {
          const [x, y, w, h] = a.length >= 9 ? a.slice(5, 9) : a.length >= 5 ? a.slice(1, 5)
            : [a[1], a[2], a[0].width, a[0].height];
          const q = quad(c.t, x, y, w, h);
          add(classify(c), q, polyArea(q), c);
          break;
        }
        case "fillText": case "strokeText": {
          ctx.font = state.font;
          const m = ctx.measureText(a[0]);
          const w = m.width, up = m.actualBoundingBoxAscent, down = m.actualBoundingBoxDescent;
          const x = state.textAlign === "center" ? a[1] - w / 2 : state.textAlign === "right" ? a[1] - w : a[1];
          const q = quad(c.t, x, a[2] - up, w, up + down);
          add("text", q, polyArea(q), c);
          break;
        }
      }
    }
    const screen = W * H;
    const screens = Object.fromEntries(Object.entries(totals).map(([k, v]) => [k, v / screen]));
    screens.all = Object.values(totals).reduce((s, v) => s + v, 0) / screen;
    biggest.sort((p, q) => q.shown - p.shown);
    return { screens, biggest: biggest.slice(0, top).map((b) => ({ ...b, shown: b.shown / screen })) };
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
  const classify = (c) => Object.keys(kinds).find((k) => kinds[k](c)) || "other";
  const pixels = pixelsFilled(frame, game.width, game.height, classify, top);
  return { rows, pixels, canvas: `${spare.width}x${spare.height}` };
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
    const result = await page.evaluate(measureFrame, [runs, top]);
    playing = false;
    await player;
    if (result.error) throw new Error(result.error);
    console.log(`page ${width}x${height}@${scale} (canvas ${result.canvas}), a frame while ${kind}:`);
    for (const r of result.rows)
      console.log(`  ${r.what.padEnd(28)} ${String(r.calls).padStart(5)} calls  ` +
        `${r.median.toFixed(1).padStart(5)} ms median  ${r.fastest.toFixed(1).padStart(5)} ms fastest`);
    console.log(`  pixels filled, in screens: ${result.pixels.screens.all.toFixed(2)}`);
    for (const [what, screens] of Object.entries(result.pixels.screens))
      if (what !== "all") console.log(`    ${what.padEnd(26)} ${screens.toFixed(3)}`);
    console.log("  the calls that fill most (screens, alpha, box on the canvas):");
    for (const b of result.pixels.biggest)
      console.log(`    ${b.shown.toFixed(3)}  ${b.kind.padEnd(18)} ${b.m.padEnd(9)} a=${b.alpha.toFixed(2)} ${b.style.padEnd(24)} [${b.box.join(", ")}]`);
  } finally {
    await browser.close();
  }
} finally {
  await server.stop();
}
