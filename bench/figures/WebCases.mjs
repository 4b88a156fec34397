// What the page's figures scripts share: the saves each case starts from, the input each case plays,
// and opening the page on a fresh profile with the game settled, ready to play.
import { launchBrowser } from "../../tests/browser/Browser.mjs";

export const kSaveItem = "tollivar.save";

// Consent settled and the notification question answered at an earlier start, so the boot scene goes
// straight to the game (older builds without one ignore the keys).
const settled = { "int Notif": 1, "int privacy": 1, "int isFirstTime": 1, "int consents": 7 };
const saves = {
  play: { ...settled, "int tutoUI": 10, "int tuto": 2, "int level": 1, "int firstInit": 1 },
  boss: {
    ...settled, "int tutoUI": 10, "int tuto": 2, "int level": 5, "int firstInit": 1, "int currStep": 9,
    "float bossMoneyNeed": 1e12, "float moneyNeed": 1e12, "float lastMoneyNeed": 16000, "float gainBoss": 32482.4,
  },
};

function saveText(keys) {
  const names = Object.keys(keys).sort((a, b) => a.split(" ")[1].localeCompare(b.split(" ")[1]));
  return ["tollivar-preferences 1", ...names.map((n) => `${n} ${keys[n]}`), `end ${names.length}`, ""].join("\n");
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// One step of a case's input (about a tenth to a quarter of a second), in CSS pixels of the page:
//   idle     nothing
//   tapping  a tap on the stage (ten a second)
//   swiping  a fast swipe up the stage (about four a second: a hot streak, bills in the air)
//   boss     the same swipes during a boss battle whose goal is out of reach
export async function playStep(page, kind, width, height) {
  const cx = width / 2;
  if (kind === "tapping") {
    await page.mouse.click(cx, height * 0.52);
    await sleep(100);
  } else if (kind === "swiping" || kind === "boss") {
    await page.mouse.move(cx, height * 0.85);
    await page.mouse.down();
    for (let k = 1; k <= 8; k++) {
      await sleep(16);
      await page.mouse.move(cx, height * (0.85 - 0.073 * k));
    }
    await page.mouse.up();
    await sleep(100);
  } else {
    await sleep(100);
  }
}

// Headless Chromium on a phone-shaped page with the case's save, the game loaded and settled.
// `initScript` (optional) runs in the page before the game, as Playwright's addInitScript.
export async function openCase(serverUrl, kind, { width, height, scale, initScript, initArg }) {
  // A player outside the European Economic Area, so that no consent panel covers the game.
  const browser = await launchBrowser({
    viewport: { width, height }, deviceScaleFactor: scale, locale: "en-US", timezoneId: "America/New_York",
  });
  try {
    return { browser, page: await settledPage(browser, serverUrl, kind, { width, height, initScript, initArg }) };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

async function settledPage(browser, serverUrl, kind, { width, height, initScript, initArg }) {
  const page = await browser.context.newPage();
  await page.addInitScript(([item, text]) => {
    if (!sessionStorage.getItem("tollivar-figures")) {
      sessionStorage.setItem("tollivar-figures", "1");
      localStorage.setItem(item, text);
    }
  }, [kSaveItem, saveText(saves[kind === "boss" ? "boss" : "play"])]);
  if (initScript) await page.addInitScript(initScript, initArg);
  await page.goto(serverUrl);
  await page.waitForFunction(() => performance.getEntriesByName("tollivar-first-frame").length > 0, null, {
    timeout: 20000,
  });
  // A returning player on the network meets the offline earnings first: its claim button (at
  // 540, 675 on the reference screen, fitted to the page's width) puts it away. Builds without
  // it take a tap on the stage.
  await sleep(1500);
  const fit = Math.min(width / 1080, height / 1920);
  await page.mouse.click(width / 2, (height - 1920 * fit) / 2 + (1920 - 675) * fit);
  // The boss battle's intro takes 4 s; everything else settles in 3.
  await sleep(kind === "boss" ? 6000 : 3000);
  return page;
}
