// The network clock on the web page, in headless Chromium from the game's own server, when the page's
// /time answers with a redirect. One to another origin (a second server on loopback, which even allows
// the page to read it) is not used: the clock takes its error path and saves no time. One on the page's
// own origin is followed and the time saved.
//
//   node tests/browser/ClockPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
import { createServer } from "node:http";
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const kViewport = { width: 540, height: 960 };
const kAllow = { x: 330 / 2, y: (1920 - 765) / 2 }; // the notification question's button, in CSS pixels

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

// Another origin on loopback that gives any page a time: what a time server could send the game to.
function startElsewhere() {
  return new Promise((resolve) => {
    const elsewhere = createServer((request, response) => {
      response.writeHead(200, { "Content-Type": "text/plain", "Access-Control-Allow-Origin": "*" });
      response.end("01-02-2031/04:05:06");
    });
    elsewhere.listen(0, "127.0.0.1", () => resolve(elsewhere));
  });
}

// Opens the game with /time redirected to location, answers the notification question (which loads the
// game, whose clock asks at once), and returns the game's log and the save once the clock has answered.
async function playWithRedirect(browser, url, location) {
  const page = await browser.context.newPage();
  const log = [];
  // The console shows each line behind its subsystem, "[rewards] Error": the checks read the text.
  page.on("console", (message) => log.push(message.text().replace(/^\[[a-z]+\] /, "")));
  await page.route(url + "time", (route) => route.fulfill({ status: 302, headers: { Location: location } }));
  await page.goto(url + "?verbose"); // the game's info lines reach the console
  await waitFirstFrame(page);
  await page.touchscreen.tap(kAllow.x, kAllow.y);
  const answered = () => log.some((line) => line === "Error" || line.startsWith("The date is"));
  for (let i = 0; i < 100 && !answered(); i++) await page.waitForTimeout(100);
  // The game saves as it leaves. A reading that was answered is stored by the clock's second request,
  // a moment later on a slow machine: the save is read again until it holds the time, or 10 s passed.
  let save = {};
  for (let i = 0; i < 50 && save.firstTime === undefined; i++) {
    if (i > 0) await page.waitForTimeout(200);
    await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
    save = parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
  }
  await page.evaluate(() => localStorage.clear());
  await page.close();
  return { log, save };
}

const server = await startServer(args.server, args.root);
const elsewhere = await startElsewhere();
const browser = await launchBrowser({
  viewport: kViewport, deviceScaleFactor: 2, hasTouch: true, locale: "en-US", timezoneId: "America/New_York",
});
try {
  const away = `http://127.0.0.1:${elsewhere.address().port}/time`;
  let { log, save } = await playWithRedirect(browser, server.url, away);
  const why = log.find((line) => line.includes("another origin"));
  check(log.includes("Error") && !log.some((line) => line.startsWith("The date is")),
    `a redirect to another origin takes the clock's error path (${log.filter((l) => /Error|date is/.test(l)).join("; ")})`);
  check(why !== undefined && why.includes(away), `the log says why ("${why}")`);
  check(save.firstTime === undefined && save.currentDay === undefined,
    `no time is saved (firstTime ${save.firstTime}, currentDay ${save.currentDay})`);

  ({ log, save } = await playWithRedirect(browser, server.url, server.url + "time?again"));
  check(log.some((line) => line.startsWith("The date is")) && !log.includes("Error"),
    "a redirect on the page's own origin is followed");
  check(save.firstTime === 1, `and the time saved (firstTime ${save.firstTime})`);
} finally {
  await browser.close();
  elsewhere.close();
  await server.stop();
}

finish();
