// A phone on its side: the page covers the game with a "Turn your phone" note, which goes away as
// the phone is turned upright; a desktop window of the same shape plays as it is. Headless Chromium
// from the game's own server. A screenshot of the note is left beside the build.
//
//   node tests/browser/TurnPhonePage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server [--shots DIR]
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, startServer, waitFirstFrame } from "./Browser.mjs";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

const kSideways = { width: 844, height: 390 };
const kUpright = { width: 390, height: 844 };

// What the page shows on top in the middle of the screen, and whether the note is drawn.
const onTop = (page) =>
  page.evaluate(() => {
    const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    const note = document.getElementById("turn");
    return { top: top ? top.closest("#turn, canvas")?.id || top.tagName : "", note: getComputedStyle(note).display };
  });

const server = await startServer(args.server, args.root);
try {
  const phone = await launchBrowser({ viewport: kSideways, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    const page = await phone.context.newPage();
    await page.goto(server.url);
    await waitFirstFrame(page);
    let seen = await onTop(page);
    check(seen.note === "flex" && seen.top === "turn", `a phone on its side shows the note over the game (${JSON.stringify(seen)})`);
    check((await page.textContent("#turn")).includes("Turn your phone"), "the note says to turn the phone");
    if (args.shots) await page.screenshot({ path: join(args.shots, "turn_phone.png") });
    await page.setViewportSize(kUpright);
    seen = await onTop(page);
    check(seen.note === "none" && seen.top === "canvas", `turned upright, the game is on top (${JSON.stringify(seen)})`);
  } finally {
    await phone.close();
  }
  const desktop = await launchBrowser({ viewport: kSideways });
  try {
    const page = await desktop.context.newPage();
    await page.goto(server.url);
    await waitFirstFrame(page);
    const seen = await onTop(page);
    check(seen.note === "none" && seen.top === "canvas", `a wide desktop window plays without the note (${JSON.stringify(seen)})`);
  } finally {
    await desktop.close();
  }
} finally {
  await server.stop();
}
finish();
