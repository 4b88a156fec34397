// The page played with the keyboard alone, as a player who uses no pointer or a screen reader does:
// a fresh game in headless Chromium on a phone-sized page answers the boot's question, passes the
// tutorial's first stages and its first step with the Throw and Swipe controls, buys the first upgrade
// and closes the menu with Tab and Enter (and Space), and plays on to the next level. Chromium's
// accessibility tree (read through the DevTools protocol) names every button the page offers, and
// the live region speaks the steps, the boss
// battle, the win and the new level. A mirrored press throws no money and moves no tutorial stage.
// With ?dev (a fresh page of its own), Space stays the developer's key, and a click at the gear's
// mirror presses the gear drawn under it. Screenshots of the focused controls are left in --shots.
//
//   node tests/browser/KeyboardPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server [--shots DIR]
import { join } from "node:path";
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
const kViewport = { width: 390, height: 844 };

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
const frames = async (page, n) => {
  for (let i = 0; i < n; i++) await nextFrame(page);
};
const readSave = async (page) => parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));

// Before the page's scripts: every sentence the live region is given, kept in order.
function keepSpokenSentences() {
  window.tollivarSpoken = [];
  new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of change.addedNodes) {
        if (node.parentNode && node.parentNode.id === "spoken") window.tollivarSpoken.push(node.textContent);
      }
    }
  }).observe(document, { childList: true, subtree: true });
}
const spoken = (page) => page.evaluate(() => window.tollivarSpoken.slice());

// The buttons Chromium's accessibility tree holds, with their names and whether they are shown.
async function treeButtons(cdp) {
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  return nodes
    .filter((node) => !node.ignored && node.role && node.role.value === "button")
    .map((node) => (node.name && node.name.value) || "");
}
const mirrored = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("#access .mirror")].map((b) => {
      const r = b.getBoundingClientRect();
      return { label: b.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width, h: r.height };
    })
  );

// Every button of the tree has a name, and every mirrored button is one of them, inside the page.
async function checkTreeNames(page, cdp, when) {
  const names = await treeButtons(cdp);
  const shown = await mirrored(page);
  const unnamed = names.filter((name) => !name.trim()).length;
  const missing = shown.filter((m) => !names.includes(m.label)).map((m) => m.label);
  const outside = shown.filter((m) => m.x < 0 || m.y < 0 || m.x > kViewport.width || m.y > kViewport.height);
  check(names.length > 0 && unnamed === 0 && missing.length === 0 && outside.length === 0,
    `${when}, the accessibility tree names every button (${names.join(", ")})` +
    (unnamed ? `; ${unnamed} unnamed` : "") + (missing.length ? `; not in the tree: ${missing.join(", ")}` : "") +
    (outside.length ? `; off the page: ${outside.map((m) => m.label).join(", ")}` : ""));
}

const focusedLabel = (page) =>
  page.evaluate(() => (document.activeElement && document.activeElement.tagName === "BUTTON" ? document.activeElement.textContent : null));

// Tabs until the focus is on a button whose label begins with `label` (the list follows the game a
// few times a second: a button that is not there yet is waited for). True when it got there.
async function tabTo(page, label, tries = 60) {
  for (let i = 0; i < tries; i++) {
    const focused = await focusedLabel(page);
    if (focused && focused.startsWith(label)) return true;
    await page.keyboard.press("Tab");
    if (i % 12 === 11) await frames(page, 10);
  }
  return false;
}
async function pressWithKeyboard(page, label, key = "Enter") {
  if (!(await tabTo(page, label))) return false;
  await page.keyboard.press(key);
  await frames(page, 12);
  return true;
}
const waitForSave = (page, pattern, timeout = 10000) =>
  page
    .waitForFunction(([item, source]) => new RegExp(source).test(localStorage.getItem(item) || ""), [kSaveItem, pattern.source], { timeout })
    .then(() => true, () => false);

// Presses the focused control until the save holds `pattern` (the game saves each step it passes).
async function keepPressing(page, pattern, most) {
  for (let i = 0; i < most; i++) {
    await page.keyboard.press("Enter");
    await frames(page, 10);
    if (i % 10 === 9 && new RegExp(pattern.source).test(await page.evaluate((item) => localStorage.getItem(item) || "", kSaveItem))) {
      return true;
    }
  }
  return waitForSave(page, pattern, 3000);
}

async function openPage(context, url, errors) {
  const page = await context.newPage();
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
  await page.goto(url);
  await waitFirstFrame(page);
  return page;
}

async function playToTheNextLevel(page, cdp) {
  await frames(page, 20);
  await checkTreeNames(page, cdp, "at the boot's question");
  check(await pressWithKeyboard(page, "Allow"), "the boot's question is answered with Tab and Enter");
  check(await waitForSave(page, /\nint tutoUI 1/), "the game starts the tutorial");
  await frames(page, 20);
  await checkTreeNames(page, cdp, "in the tutorial's first stage");
  const first = await mirrored(page);
  check(first.map((m) => m.label).join(", ") === "Settings",
    `the tutorial holds the menu: the gear alone is mirrored (${first.map((m) => m.label).join(", ")})`);

  // A press of the gear's mirror opens the panel: no stage touch, the tutorial stays where it is.
  check(await pressWithKeyboard(page, "Settings"), "the gear is pressed from the keyboard");
  await frames(page, 20);
  const panel = (await mirrored(page)).map((m) => m.label);
  check(panel.includes("Copy the saved game") && !panel.includes("Settings"), `the open panel's buttons alone are mirrored (${panel.join(", ")})`);
  let save = await readSave(page);
  check(save.tutoUI === 1 && !save.currMoney, `the mirrored press moved no tutorial stage (tutoUI ${save.tutoUI})`);
  check(await tabTo(page, "Close"), "Tab reaches the panel's cross");
  if (args.shots) await page.screenshot({ path: join(args.shots, "keyboard_panel_focus.png") });
  check(await pressWithKeyboard(page, "Close"), "the panel is closed from the keyboard");

  // Space presses a button too (the developer keys are off): the Throw passes the first stage.
  check(await tabTo(page, "Throw"), "Tab reaches the Throw control");
  if (args.shots) await page.screenshot({ path: join(args.shots, "keyboard_throw_focus.png") });
  await page.keyboard.press("Space");
  check(await waitForSave(page, /\nint tutoUI 2/), "Space on Throw taps the stage: the first stage is passed");
  check(await tabTo(page, "Swipe"), "Tab reaches the Swipe control");
  // (The save may be written next with the second step passed already: Enter goes on between reads.)
  check(await keepPressing(page, /\nint currStep [1-9]\n/, 120), "Enter on Swipe throws money until the first step is passed");
  check(await keepPressing(page, /\nint tutoUI 5\n/, 200), "and on through the second step to the upgrade lesson");
  await frames(page, 30);
  await checkTreeNames(page, cdp, "in the upgrade lesson's menu");
  check(await pressWithKeyboard(page, "Buy Undershirt"), "the first upgrade's buy button is reached and pressed");
  check(await waitForSave(page, /\nint tutoUpgrade 1\n/), "the first upgrade is bought");
  await frames(page, 20);
  check(await pressWithKeyboard(page, "Close"), "the menu's cross is reached and pressed");
  check(await waitForSave(page, /\nint tutoUI 6\n/), "the upgrade lesson ends");
  await frames(page, 20);
  await checkTreeNames(page, cdp, "past the lessons");
  // The layer is told of changes only: a still stage changes none of its buttons.
  const changes = await page.evaluate(async () => {
    let count = 0;
    const observer = new MutationObserver((records) => {
      count += records.filter((r) => r.target.id !== "spoken" && r.target.parentNode?.id !== "spoken").length;
    });
    observer.observe(document.getElementById("access"), { childList: true, subtree: true, attributes: true, characterData: true });
    for (let i = 0; i < 120; i++) await new Promise((done) => requestAnimationFrame(done));
    observer.disconnect();
    return count;
  });
  check(changes === 0, `over 120 frames at rest the page's buttons are not touched (${changes} changes)`);
  check(await tabTo(page, "Swipe"), "Tab reaches the Swipe control again");
  check(await keepPressing(page, /\nint level 2\n/, 1500), "Enter on Swipe plays on to the next level");
  await frames(page, 120);
  const said = await spoken(page);
  for (const sentence of ["TAP TO START", "Step 1 of 10 passed.", "BUY YOUR FIRST UPGRADE", "Boss battle! Throw 800 in 30 seconds.", "Battle won!", "Level 2."]) {
    check(said.includes(sentence), `the live region spoke "${sentence}"`);
  }
  const region = await page.evaluate(() => document.getElementById("spoken").getAttribute("aria-live"));
  check(region === "polite", `the sentences go to a polite live region (${region})`);
}

// With ?dev, Space on the focused Throw is the developer's key: it passes a step and taps nothing (a
// tap would move the first stage on).
async function spaceStaysTheDevelopersKey(page) {
  await frames(page, 20);
  check(await pressWithKeyboard(page, "Allow"), "with ?dev, the boot's question is answered from the keyboard");
  check(await waitForSave(page, /\nint tutoUI 1/), "with ?dev, the game starts the tutorial");
  check(await tabTo(page, "Throw"), "with ?dev, Tab reaches the Throw control");
  await page.keyboard.press("Space");
  const passed = await waitForSave(page, /\nint currStep 1\n/);
  const save = await readSave(page);
  check(passed && save.tutoUI === 1, `with ?dev, Space passes a step and throws nothing (currStep ${save.currStep}, tutoUI ${save.tutoUI})`);
  // The mirror stands over its widget: a click of the mouse at its centre (on the canvas, which the
  // layer lets touches through to) presses the gear the game draws there.
  await frames(page, 150); // the step's completion is over
  const gear = (await mirrored(page)).find((m) => m.label === "Settings");
  check(gear !== undefined, "with ?dev, the gear is mirrored");
  if (gear) {
    await page.mouse.click(gear.x, gear.y);
    await frames(page, 20);
    const panel = (await mirrored(page)).map((m) => m.label);
    check(panel.includes("Copy the saved game"), `a click at the gear's mirror opens the panel the game draws there (${panel.join(", ")})`);
  }
}

const server = await startServer(args.server, args.root);
try {
  const browser = await launchBrowser({ viewport: kViewport, deviceScaleFactor: 2, locale: "en-US", timezoneId: "America/New_York" });
  try {
    await browser.context.addInitScript(keepSpokenSentences);
    const errors = [];
    const page = await openPage(browser.context, server.url, errors);
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send("Accessibility.enable");
    await playToTheNextLevel(page, cdp);
    check(errors.length === 0, `no console or page errors${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);
  } finally {
    await browser.close();
  }
  const developer = await launchBrowser({ viewport: kViewport, deviceScaleFactor: 2, locale: "en-US", timezoneId: "America/New_York" });
  try {
    const errors = [];
    const page = await openPage(developer.context, server.url + "?dev", errors);
    await spaceStaysTheDevelopersKey(page);
    check(errors.length === 0, `with ?dev, no console or page errors${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);
  } finally {
    await developer.close();
  }
} finally {
  await server.stop();
}
finish();
