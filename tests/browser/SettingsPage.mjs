// The settings panel on the web page, by touch, in headless Chromium on a 390 x 844 phone from the
// game's own server. The gear opens the panel; "Copy" puts the export string on the clipboard and
// "File" downloads the same string; after a step is passed, "Paste" asks first and "Replace" starts
// the game again from the export, to the last digit, keeping the game it replaced as a restore
// point. Then the save is broken and the page reloaded: the game comes back from that restore point,
// with a notice over it that a tap closes. Last, the downloaded file goes back in through the page's
// file chooser. Screenshots of each step are left beside the build for people to look at.
// With --sim and --desktop, the export goes to the desktop and back first: the runner imports it
// into a save file as the desktop keeps one, the desktop program exports that file, and the desktop's
// string is the one pasted back into the page.
//
//   node tests/browser/SettingsPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server [--shots DIR]
//        [--sim build/debug/apps/sim/tollivar-sim --desktop build/debug/apps/desktop/tollivar]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

// A phone: the 1080 x 1920 reference screen fits its width and is centred in its height.
const kViewport = { width: 390, height: 844 };
const kScale = kViewport.width / 1080;
const kTop = (kViewport.height / kScale - 1920) / 2;
const toClient = (x, y) => ({ x: x * kScale, y: (1920 - y + kTop) * kScale });

// Where the panel's buttons are on the reference screen (data/settings.json); the gear sits in the
// header, at the top of the phone's screen, above the reference screen's top.
const kGear = [1008, 1864 + kTop], kCopy = [601, 1500], kDownload = [851, 1500], kPaste = [601, 1330];
const kPick = [851, 1330], kClose = [960, 1660], kReplace = [720, 705], kNoticeOk = [540, 705];
// The offline earnings pop-up's claim button: a returning player meets it first, over the gear.
const kClaim = [540, 675];

// A returning player at level 12 who settled consent and the notification question before.
const kReturning = ["tollivar-preferences 1", "int firstInit 1", "int level 12", "float money 1234.5", "int ruby 35",
  "int influence 7", "float moneyNeed 1000000", "int tutoUI 10", "int tuto 2", "int tutoUpgrade 1", "int Notif 1", "int privacy 1",
  "int isFirstTime 1", "int consents 7", "end 13", ""].join("\n");

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
const frames = async (page, n) => {
  for (let i = 0; i < n; i++) await nextFrame(page);
};
const tap = async (page, [x, y], settle = 6) => {
  const at = toClient(x, y);
  await page.touchscreen.tap(at.x, at.y);
  await frames(page, settle);
};
const readSave = async (page) => parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));
const waitForSave = (page, test, timeout = 10000) =>
  page.waitForFunction(
    ([item, source]) => new Function("text", source)(localStorage.getItem(item) || ""),
    [kSaveItem, test],
    { timeout }
  ).then(() => true, () => false);
const shot = async (page, name) => {
  if (args.shots) await page.screenshot({ path: join(args.shots, `settings_${name}.png`) });
};

// The keys an export string holds: TOLLIVAR, its format, ':', the save in base64url, ':', checksum, ":END".
function exportedKeys(text) {
  const match = /^TOLLIVAR(\d+):([A-Za-z0-9_-]+):[^:]+:END$/.exec(text.trim());
  return match ? parseSave(Buffer.from(match[2], "base64url").toString("utf8")) : null;
}

const sameKeys = (a, b) => {
  const names = new Set([...Object.keys(a), ...Object.keys(b)]);
  return [...names].filter((name) => a[name] !== b[name]);
};

const server = await startServer(args.server, args.root);
const browser = await launchBrowser({
  viewport: kViewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true, acceptDownloads: true,
  locale: "en-US", timezoneId: "Europe/Paris", permissions: ["clipboard-read", "clipboard-write"],
});
try {
  const page = await browser.context.newPage();
  const errors = [];
  const lines = [];
  page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
  // Errors are failures, but for what the broken save is meant to make the game say.
  page.on("console", (message) => {
    lines.push(message.text());
    // The console shows each line behind its subsystem, "[save] SAVE: ...".
    if (message.type() === "error" && !/^(\[[a-z]+\] )?(PREFS|SAVE): |^Failed to load resource/.test(message.text())) {
      errors.push(message.text());
    }
  });
  page.on("response", (response) => {
    if (response.status() >= 400 && !response.url().endsWith("/favicon.ico")) {
      errors.push(`${response.url()} answered ${response.status()}`);
    }
  });
  await page.goto(server.url + "time");
  await page.evaluate(([item, text]) => { localStorage.clear(); localStorage.setItem(item, text); },
    [kSaveItem, kReturning]);
  await page.goto(server.url + "?dev&verbose");
  await waitFirstFrame(page);
  await frames(page, 30);
  // The claim's tap throws a bill too (the stage hears every touch the game's own widgets get).
  await tap(page, kClaim, 90);
  check(await waitForSave(page, "return /\\nfloat currMoney 1\\n/.test(text)"), "the claim is saved");

  // The gear opens the panel; a tap on it throws nothing.
  await tap(page, kGear);
  await shot(page, "panel");
  await tap(page, kCopy, 10);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const exported = exportedKeys(copied);
  check(exported !== null, `"Copy" puts an export string on the clipboard (${copied.slice(0, 30)}...)`);
  const before = await readSave(page);
  const game = ["level", "money", "ruby", "influence", "currMoney", "currStep"];
  const differs = (a, b) => game.filter((name) => a[name] !== b[name]);
  check(exported && differs(exported, before).length === 0 && exported.level === 12 && exported.ruby === 35,
    `the export holds the game (differ: ${exported ? differs(exported, before).join(", ") : "no export"})`);

  const [download] = await Promise.all([page.waitForEvent("download", { timeout: 10000 }), tap(page, kDownload, 10)]);
  const downloaded = readFileSync(await download.path(), "utf8");
  const kept = exportedKeys(downloaded) || {};
  check(differs(kept, before).length === 0 && download.suggestedFilename() === "tollivar-save.txt",
    `"File" downloads the game as ${download.suggestedFilename()} (differ: ${differs(kept, before).join(", ")})`);
  await tap(page, kClose, 60);
  check((await readSave(page)).currMoney === 1, "the taps on the gear and the panel threw no money");

  // The page's game carried to the desktop and back, to the last digit.
  if (args.sim && args.desktop) {
    const folder = mkdtempSync(join(tmpdir(), "tollivar-carried-"));
    try {
      const save = join(folder, "save.txt");
      execFileSync(args.sim, ["save", "import", "-", "--save", save], { input: copied });
      execFileSync(args.desktop, ["--export", join(folder, "export.txt"), "--save", save]);
      const fromDesktop = readFileSync(join(folder, "export.txt"), "utf8").trim();
      const carried = exportedKeys(fromDesktop) || {};
      check(sameKeys(carried, exported).length === 0,
        `the page's export imported on the desktop exports the same keys (differ: ${sameKeys(carried, exported).join(", ")})`);
      await page.evaluate((text) => navigator.clipboard.writeText(text), fromDesktop);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }

  // A step passed (the developer's key), then the export pasted back: asked first, then replaced.
  await page.keyboard.press("Space");
  check(await waitForSave(page, "return /\\nint currStep 1\\n/.test(text)"), "a step is passed and saved");
  await tap(page, kGear);
  await tap(page, kPaste, 10);
  await shot(page, "question");
  check(lines.some((line) => /Asked: Replace your game with this one\? Level 12   Money \S+   Rubies 35/.test(line)),
    "the pasted export is shown before anything changes");
  check((await readSave(page)).currStep === 1, "the question changes nothing yet");
  await tap(page, kReplace, 20);
  check(await waitForSave(page, "return !/\\nint currStep /.test(text)"), "\"Replace\" starts the game from the export");
  let after = await readSave(page);
  const differ = sameKeys(exported, Object.fromEntries(Object.entries(after).filter(([name]) => name in exported)));
  check(differ.length === 0, `the game holds the exported keys to the last digit (differ: ${differ.join(", ")})`);
  const points = await page.evaluate(() => Object.keys(localStorage).filter((key) => key.includes(".point.")));
  check(points.some((key) => key.endsWith("import")), `the replaced game is kept as a restore point (${points.join(", ")})`);

  // The save broken while the page is away: the next start restores the newest restore point, the
  // game before the import, and says so over the game.
  await page.goto(server.url + "time");
  await page.evaluate((item) => localStorage.setItem(item, "tollivar-preferences 2\nint level 1"), kSaveItem);
  lines.length = 0;
  await page.goto(server.url + "?dev&verbose");
  await waitFirstFrame(page);
  await frames(page, 30);
  await shot(page, "recovered");
  const notice = lines.find((line) => line.includes("Recovery notice shown:")) || "";
  check(/Your save could not be read\. The game from \d\d:\d\d/.test(notice), `the player is told (${notice})`);
  after = await readSave(page);
  // (The step's money in hand starts at nothing at every start, as the game's rules say.)
  const restored = differs(after, { ...before, currStep: 1, currMoney: after.currMoney });
  check(after.currStep === 1 && restored.length === 0, `the game before the import is back (differ: ${restored.join(", ")})`);
  // The notice's button is where the pop-up's claim is: the notice, on top, takes the tap.
  await tap(page, kNoticeOk, 30);
  await shot(page, "notice_closed");
  await tap(page, kClaim, 90);

  // The downloaded file goes back in through the file chooser.
  await tap(page, kGear);
  const [chooser] = await Promise.all([page.waitForEvent("filechooser", { timeout: 10000 }), tap(page, kPick)]);
  await chooser.setFiles(await download.path());
  await frames(page, 10);
  check(lines.some((line) => line.includes("Asked: Replace your game")), "the picked file is shown before it replaces the game");
  await tap(page, kReplace, 20);
  check(await waitForSave(page, "return !/\\nint currStep /.test(text)"), "the picked file replaces the game");

  // A browser that will not let the page read its clipboard: "Paste" opens a field to paste into.
  // A cut string is refused and changes nothing; the whole one is asked about. The browser plays
  // one game at a time (a second tab neither plays nor saves while the first holds the save), so
  // the tab played so far is closed first, as a player closes it.
  await page.close();
  const refusing = await browser.context.newPage();
  await refusing.addInitScript(() => {
    navigator.clipboard.readText = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
  });
  lines.length = 0;
  refusing.on("console", (message) => lines.push(message.text()));
  await refusing.goto(server.url + "?dev&verbose");
  await waitFirstFrame(refusing);
  await frames(refusing, 30);
  await tap(refusing, kClaim, 90);
  // The claim's bill is saved before the game is taken as it stands (a slow machine saves it later).
  await waitForSave(refusing, "return /\\nfloat currMoney 1\\n/.test(text)");
  const unchanged = await readSave(refusing);
  await tap(refusing, kGear);
  for (const [text, expected] of [[copied.slice(0, 40), /Import refused: it is cut off/], [copied, /Asked: Replace your game/]]) {
    await tap(refusing, kPaste);
    const field = refusing.locator("#tollivar-paste-text");
    check(await field.isVisible(), "the paste field shows where the clipboard cannot be read");
    await shot(refusing, "paste_field");
    await field.fill(text);
    await refusing.locator("#tollivar-paste-ok").click();
    await frames(refusing, 10);
    check(lines.some((line) => expected.test(line)), `what is pasted there is checked (${expected.source})`);
  }
  const changed = differs(await readSave(refusing), unchanged);
  check(changed.length === 0, `nothing changed before an answer (${changed.join(", ")})`);
  await refusing.close();
  check(errors.length === 0, `no page errors${errors.length ? ": " + errors.join("; ") : ""}`);
} finally {
  await browser.close();
  await server.stop();
}

finish();
