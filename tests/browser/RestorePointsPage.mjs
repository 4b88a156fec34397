// Restore points on the web page, in headless Chromium from the game's own server: the page keeps
// the game a session starts with as a restore point in its own localStorage entry; a save damaged
// afterwards is set aside at the next start and the restore point loaded in its place; and when the
// storage is full, the save still goes in, the restore points giving up their room.
//
//   node tests/browser/RestorePointsPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const kPointPrefix = "tollivar.save.point.";
const kAsidePrefix = kSaveItem + ".broken-";

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

// A returning player at level 7 who settled consent and the notification question before.
const kReturning = ["tollivar-preferences 1", "int firstInit 1", "int level 7", "float money 4321.5", "int ruby 33",
  "int tutoUI 10", "int tutoUpgrade 1", "int Notif 1", "int privacy 1", "int isFirstTime 1", "int consents 7",
  "end 10", ""].join("\n");

const storedItems = (page) =>
  page.evaluate(() => {
    const items = {};
    for (let i = 0; i < localStorage.length; i++) items[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
    return items;
  });

const setHidden = (page, hidden) =>
  page.evaluate(async (isHidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => isHidden });
    document.dispatchEvent(new Event("visibilitychange"));
    await new Promise((done) => requestAnimationFrame(() => done()));
  }, hidden);

// The save text inside a restore point: its lines from the preference header to the save's checksum.
const saveInPoint = (point) => point.slice(point.indexOf("tollivar-preferences"), point.lastIndexOf("point-checksum"));

const server = await startServer(args.server, args.root);
const browser = await launchBrowser({ locale: "en-US", timezoneId: "America/New_York" });
try {
  const page = await browser.context.newPage();
  const pageErrors = [];
  const logLines = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  page.on("console", (message) => logLines.push(message.text()));

  await page.goto(server.url + "time");
  await page.evaluate(([item, text]) => { localStorage.clear(); localStorage.setItem(item, text); },
    [kSaveItem, kReturning]);
  await page.goto(server.url);
  await waitFirstFrame(page);
  let items = await storedItems(page);
  const session = items[kPointPrefix + "session"] || "";
  check(/^tollivar-restore-point 1\nmade \d+\nreason session\n/.test(session),
    `the session's start is kept as a restore point (${session.slice(0, 60).replace(/\n/g, " | ")})`);
  check(parseSave(saveInPoint(session)).level === 7, "the restore point holds the game at level 7");

  // The game leaves; one digit of its money changes in the stored save, as a failing disk would.
  await setHidden(page, true);
  items = await storedItems(page);
  const written = items[kSaveItem];
  check(/^tollivar-preferences 2\n/.test(written) && /\nchecksum [0-9a-f]{16}\n$/.test(written),
    "the page writes the save with its checksum line");
  // (the money cups may have paid a little since the start: whatever the wallet holds gets a new first digit)
  const damaged = written.replace(/\nfloat money (\d)/, (line, digit) => `\nfloat money ${digit === "9" ? "8" : "9"}`);
  check(damaged !== written, "the money line is there to damage");
  await page.goto(server.url + "time");
  await page.evaluate(([item, text]) => localStorage.setItem(item, text), [kSaveItem, damaged]);
  logLines.length = 0;
  await page.goto(server.url);
  await waitFirstFrame(page);
  items = await storedItems(page);
  const recovered = parseSave(items[kSaveItem] || "");
  check(recovered.level === 7 && recovered.money === 4321.5,
    `the restore point is loaded instead of the damaged save (level ${recovered.level}, money ${recovered.money})`);
  const aside = Object.keys(items).filter((key) => key.startsWith(kAsidePrefix));
  check(aside.length === 1 && items[aside[0]] === damaged, "the damaged copy is kept as it was");
  check(logLines.some((line) => /restore point "session" was loaded instead/.test(line)),
    "the console says which restore point was loaded");

  // Three large restore points are there from earlier. While the game runs, the storage fills up
  // with what another page of the site keeps, the save's own room included; at the next save the
  // save still goes in, the restore points giving up their room.
  const point = items[kPointPrefix + "session"];
  await setHidden(page, true);
  await page.goto(server.url + "time");
  await page.evaluate(([item, prefix, text, point]) => {
    localStorage.clear();
    localStorage.setItem(item, text);
    // Points as large as a save that has grown for months.
    const large = point.replace(/\nend /, "\n" + "int filler 0\n".repeat(3000) + "end ");
    ["older", "timed", "restart"].forEach((name) => localStorage.setItem(prefix + name, large));
  }, [kSaveItem, kPointPrefix, kReturning, point]);
  await page.goto(server.url);
  await waitFirstFrame(page);
  const pointsBefore = Object.keys(await storedItems(page)).filter((key) => key.startsWith(kPointPrefix)).length;
  const filled = await page.evaluate(([item]) => {
    localStorage.removeItem(item);
    let size = 1 << 20;
    let count = 0;
    while (size >= 1) {
      try {
        localStorage.setItem("filler-" + count, "ж".repeat(size));
        count += 1;
      } catch {
        size = Math.floor(size / 2);
      }
    }
    return count;
  }, [kSaveItem]);
  check(filled > 0, `the storage is full (${filled} filler items)`);
  await page.waitForTimeout(300);
  await setHidden(page, true);
  items = await storedItems(page);
  const points = Object.keys(items).filter((key) => key.startsWith(kPointPrefix));
  const saved = items[kSaveItem] || "";
  check(/^tollivar-preferences 2\n/.test(saved) && parseSave(saved).level === 7,
    "with the storage full the save is written");
  check(points.length < pointsBefore,
    `restore points made room (${pointsBefore} before; ${points.map((key) => key.slice(kPointPrefix.length)).join(", ")} left)`);
  const banner = await page.evaluate(() => {
    const note = document.getElementById("storage");
    return note && !note.hidden ? note.textContent : "";
  });
  check(banner === "", `no storage warning ("${banner}")`);
  check(pageErrors.length === 0, `no page errors${pageErrors.length ? ": " + pageErrors.join("; ") : ""}`);
} finally {
  await browser.close();
  await server.stop();
}

finish();
