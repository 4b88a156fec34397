// The web page played in headless Chromium from the game's own server: a first start answers the
// notification question (and, in the European Economic Area, the consent panel), a fresh store
// starts the tutorial, a tap moves it on (the sound starts with the first gesture, which no page may
// start before), swipes up throw money, heard, until the first step is passed, and the progress is
// still there after a reload. Two steps in, a tap opens the clothes upgrades; a level bought with a
// finger on its buy button is still there after a reload, and the menu button opens them again.
// Hiding the page saves at once; a storage that refuses the save is reported on the page; a
// booster's button starts it and the unit used is saved; a money chest and a property bought with
// taps are saved. Frames drawn only where they changed (the menu sliding up, a money rain, bills
// in the air and the stage at rest) show what the same frames drawn whole show. Any console error or
// page error fails the test.
//
//   node tests/browser/PlayPage.mjs --root build/web/apps/web/page --server build/debug/apps/server/tollivar-server
import { launchBrowser, makeChecks, parseArgs, parseSave, startServer, waitFirstFrame } from "./Browser.mjs";

const kSaveItem = "tollivar.save";
// The page at 540 x 960 CSS pixels and a device pixel ratio of 2 shows the 1080 x 1920 reference screen
// 1:1 on its canvas: a reference point is half its value in CSS pixels, y flipped.
const kViewport = { width: 540, height: 960 };
const toClient = (x, y) => ({ x: x / 2, y: (1920 - y) / 2 });

const args = parseArgs(process.argv.slice(2), ["root", "server"]);
const { check, finish } = makeChecks();

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
const frames = async (page, n) => {
  for (let i = 0; i < n; i++) await nextFrame(page);
};
const readSave = async (page) => parseSave(await page.evaluate((item) => localStorage.getItem(item), kSaveItem));

// The canvas keeps its pixels and each frame is drawn again only where it changed: over `count`
// frames, each must show what the same frame drawn whole over a canvas painted magenta shows. Not
// to the last bit: the canvas covers the edge pixels of shapes and faded pictures a little
// differently under another clip (by up to about a sixth, in ones and twos of pixels), so the two
// are compared in blocks of 8 x 8 pixels, where such edges average out; a missed change, a bill or a value left where it was, is far
// off over whole blocks. A block is wrong when a channel's mean is off by more than kDamageTolerance
// levels. Reports the worst frame's wrong blocks, and the first.
const kDamageTolerance = 16;
async function frameDamageFaults(page, count) {
  let worst = { wrong: 0, off: 0 };
  for (let k = 0; k < count; k++) {
    const frame = await page.evaluate(async (tolerance) => {
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))); // the game has drawn
      const canvas = document.getElementById("canvas");
      const context = canvas.getContext("2d");
      const read = () => context.getImageData(0, 0, canvas.width, canvas.height).data;
      const changesOnly = read();
      // Drawn whole over magenta: a pixel that nothing drew (a backdrop taken to cover the canvas
      // that does not, when the canvas is no longer cleared under it) shows as magenta.
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.globalAlpha = 1;
      context.fillStyle = "#ff00ff";
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.restore();
      Module._tollivar_redraw_whole();
      const whole = read();
      const w = canvas.width, h = canvas.height, block = 8;
      let wrong = 0, worstOff = 0, first = "";
      for (let by = 0; by + block <= h; by += block) {
        for (let bx = 0; bx + block <= w; bx += block) {
          const sums = [0, 0, 0, 0];
          for (let y = by; y < by + block; y++)
            for (let x = bx; x < bx + block; x++)
              for (let c = 0; c < 4; c++) sums[c] += whole[(y * w + x) * 4 + c] - changesOnly[(y * w + x) * 4 + c];
          const off = Math.max(...sums.map((v) => Math.abs(v) / (block * block)));
          worstOff = Math.max(worstOff, off);
          if (off > tolerance) {
            wrong++;
            if (!first) first = `${bx}, ${by}`;
          }
        }
      }
      return { wrong, off: worstOff, at: first };
    }, kDamageTolerance);
    if (frame.wrong > worst.wrong || (worst.wrong === 0 && frame.off > worst.off)) worst = frame;
  }
  return worst;
}
async function checkFrameDamage(page, count, when) {
  const worst = await frameDamageFaults(page, count);
  check(worst.wrong === 0, `${when}, frames drawn only where they changed show what they show drawn whole` +
    (worst.wrong ? ` (${worst.wrong} blocks wrong, the first at ${worst.at})` : ` (blocks off by ${worst.off.toFixed(1)} levels at most)`));
}

// Reports the page hidden (then shown again), as a browser does when the tab goes to the background.
const setHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

// A swipe up the stage, one animation frame per 150 reference pixels (a fast throw).
async function swipeUp(page) {
  const from = toClient(540, 300);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await nextFrame(page);
  for (let y = 450; y <= 1650; y += 150) {
    const at = toClient(540, y);
    await page.mouse.move(at.x, at.y);
    await nextFrame(page);
  }
  await page.mouse.up();
  await frames(page, 2);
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

const waitForSave = (page, pattern, timeout = 10000) =>
  page.waitForFunction(
    ([item, source]) => new RegExp(source).test(localStorage.getItem(item) || ""),
    [kSaveItem, pattern.source],
    { timeout }
  );

const tap = async (page, x, y) => {
  const at = toClient(x, y);
  await page.touchscreen.tap(at.x, at.y);
  await frames(page, 3);
};

// Where the boot scene's buttons are on the reference screen.
const kAllow = [330, 765];
// The claim button of the offline earnings pop-up, which a returning player meets on the network.
const kClaim = [540, 675];
const kConsentOk = [540, 815];
const kNotificationsSwitch = [540, 820];
const kValidate = [540, 515];


// Before the page's own scripts: keeps the loudest sample the page's audio callback writes.
function listenToTheSound() {
  window.tollivarAudioPeak = 0;
  const Processor = window.ScriptProcessorNode;
  const handler = Processor && Object.getOwnPropertyDescriptor(Processor.prototype, "onaudioprocess");
  if (!handler) return;
  Object.defineProperty(Processor.prototype, "onaudioprocess", {
    configurable: true,
    get() {
      return handler.get.call(this);
    },
    set(fill) {
      handler.set.call(this, (event) => {
        fill(event);
        for (const sample of event.outputBuffer.getChannelData(0)) {
          window.tollivarAudioPeak = Math.max(window.tollivarAudioPeak, Math.abs(sample));
        }
      });
    },
  });
}
const audioState = (page) =>
  page.evaluate(() => (window.Module.tollivarAudio ? window.Module.tollivarAudio.context.state : "none"));

// Moves the page's monotonic clock (performance.now, which the game's steady clock reads) on by
// `seconds`, as a time in another tab does; the page must be hidden.
const passPageTime = (page, seconds) =>
  page.evaluate((ms) => {
    if (window.tollivarClockSkip === undefined) {
      const real = performance.now.bind(performance);
      window.tollivarClockSkip = 0;
      performance.now = () => real() + window.tollivarClockSkip;
    }
    window.tollivarClockSkip += ms;
  }, seconds * 1000);

// A point of the offline earnings' card with nothing written on it, and the card's colour there:
// the canvas shows it there only while the pop-up is open.
const kCardPoint = [150, 1000];
const kCardColor = [44, 31, 85];
const popupShown = (page) =>
  page.evaluate(([[x, y], color]) => {
    const canvas = document.getElementById("canvas");
    const scale = canvas.width / 1080;
    const pixel = canvas.getContext("2d").getImageData(Math.round(x * scale), Math.round((1920 - y) * scale), 1, 1).data;
    return color.every((c, i) => Math.abs(pixel[i] - c) <= 12);
  }, [kCardPoint, kCardColor]);

// A point of the first upgrade row's buy button (right of its price) and the button's green: the
// canvas shows it there once the upgrades list has sprung into place. Waits up to `n` frames.
const kBuyFacePoint = [1000, 430];
async function buyButtonDrawn(page, n = 300) {
  for (let i = 0; i < n; i += 5) {
    const green = await page.evaluate(([x, y]) => {
      const canvas = document.getElementById("canvas");
      const scale = canvas.width / 1080;
      const [r, g, b] = canvas.getContext("2d").getImageData(Math.round(x * scale), Math.round((1920 - y) * scale), 1, 1).data;
      return g > r + 60 && g > b + 40;
    }, kBuyFacePoint);
    if (green) return true;
    await frames(page, 5);
  }
  return false;
}

// Online, a player who comes back to the page after an hour in another tab (or reloads it once the
// first two steps are done) meets the offline earnings pop-up over the stage; its claim button pays
// into the wallet, once for each hour away. A quick switch to another tab and back (as reading the save does: it hides and
// shows the page) is no time away: it opens nothing and pays nothing.
const claimOfflineEarnings = async (page, when) => {
  const comeBack = async (seconds) => {
    await setHidden(page, true);
    await passPageTime(page, seconds);
    const save = await readSave(page);
    await setHidden(page, false);
    await frames(page, 30); // the return has reached the game and the pop-up is drawn
    return save;
  };
  const before = await comeBack(3600);
  check(await popupShown(page), `${when}, an hour away opens the offline earnings`);
  await tap(page, ...kClaim);
  await frames(page, 90); // the claim's burst has faded
  const after = await comeBack(0.3);
  check(after.money > (before.money || 0), `${when}, the offline earnings' claim pays (money ${before.money} then ${after.money})`);
  check(!(await popupShown(page)), `${when}, a tab switch opens no offline earnings`);
  for (let i = 0; i < 4; i++) await comeBack(0.3);
  const switched = await comeBack(0.3);
  check(switched.money === after.money && !(await popupShown(page)),
    `${when}, five more tab switches pay nothing (money ${after.money} then ${switched.money})`);
  // Another hour away opens it again; claimed, it is closed when this ends.
  await comeBack(3600);
  await tap(page, ...kClaim);
  await frames(page, 90);
};

const server = await startServer(args.server, args.root);

// In the area (a French browser in Paris): the question first, then the consent service's dialog,
// then the panel, whose notifications switch is turned off before it is confirmed.
{
  const eea = await launchBrowser({
    viewport: kViewport, deviceScaleFactor: 2, hasTouch: true, locale: "fr-FR", timezoneId: "Europe/Paris",
  });
  try {
    const errors = [];
    const page = await openPage(eea.context, server.url, errors);
    await frames(page, 3);
    let save = await readSave(page);
    check(save.privacy === undefined, "in the area the consent waits for the panel");
    await tap(page, ...kAllow);
    await tap(page, ...kConsentOk);
    await tap(page, ...kNotificationsSwitch);
    await tap(page, ...kValidate);
    await waitForSave(page, /\nint consents 5/);
    await waitForSave(page, /\nint tutoUI 1/);
    save = await readSave(page);
    check(save.consents === 5 && save.Notif === 1, `the panel's switch off is stored (consents ${save.consents})`);
    check(errors.length === 0, `no console or page errors${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);
  } finally {
    await eea.close();
  }
}

const browser = await launchBrowser({
  viewport: kViewport, deviceScaleFactor: 2, hasTouch: true, locale: "en-US", timezoneId: "America/New_York",
});
try {
  await browser.context.addInitScript(listenToTheSound);
  const errors = [];
  const page = await openPage(browser.context, server.url, errors);
  // Outside the area consent is settled at once; "Allow" answers the question and loads the game.
  await frames(page, 3);
  check((await audioState(page)) === "none", "no sound starts before the player touches the page");
  let boot = await readSave(page);
  check(boot.consents === 7 && boot.privacy === 1, `outside the area consent is settled at once (consents ${boot.consents})`);
  await tap(page, ...kAllow);
  await waitForSave(page, /\nint tutoUI 1/);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, scrollable: document.documentElement.scrollHeight > innerHeight };
  });
  check(canvas.w === 1080 && canvas.h === 1920, `canvas sized by the device pixel ratio (${canvas.w} x ${canvas.h})`);
  check(!canvas.scrollable, "the page does not scroll");

  let save = await readSave(page);
  check(save.tutoUI === 1 && save.Notif === 1, `a fresh store starts the tutorial (tutoUI ${save.tutoUI})`);

  // The first touch in the game moves the tutorial on (saved by the game at once); the sound runs
  // from the player's first touch (the answer to the question) on.
  const stage = toClient(540, 1000);
  await page.touchscreen.tap(stage.x, stage.y);
  await page.waitForFunction((item) => /\nint tutoUI [2-9]/.test(localStorage.getItem(item) || ""), kSaveItem, {
    timeout: 5000,
  });
  const running = () => window.Module.tollivarAudio && window.Module.tollivarAudio.context.state === "running";
  const started = await page.waitForFunction(running, null, { timeout: 5000 }).then(() => true, () => false);
  check(started, `the first touches start the sound (audio context ${await audioState(page)})`);

  // A swipe throws money; hiding the page a moment later saves it at once (the timed save would wait
  // seconds).
  await swipeUp(page);
  await setHidden(page, true);
  save = await readSave(page);
  await setHidden(page, false);
  check(save.currMoney > 0, `hiding the page saves at once what a swipe earned (currMoney ${save.currMoney})`);
  const heard = await page
    .waitForFunction(() => window.tollivarAudioPeak > 0.01, null, { timeout: 5000 })
    .then(() => true, () => false);
  check(heard, `the swipe's throws are heard (loudest sample ${await page.evaluate(() => window.tollivarAudioPeak)})`);

  // Swipes until the first step is passed.
  for (let swipe = 2; swipe <= 40; swipe++) {
    await swipeUp(page);
    if (swipe % 2 === 0) {
      await setHidden(page, true);
      save = await readSave(page);
      await setHidden(page, false);
      if (save.currStep >= 1) break;
    }
  }
  check(save.currStep >= 1, `swipes pass the first step, saved when the page is hidden (currStep ${save.currStep})`);
  check(save.firstTime === 1 && save.currentDay >= 1, `the network clock read the page's own server (firstTime ${save.firstTime})`);

  // A reload (pagehide saves once more) starts from the kept progress.
  await page.reload();
  await waitFirstFrame(page);
  // A later start: the boot goes straight to the game.
  await frames(page, 3);
  save = await readSave(page);
  check(save.currStep >= 1, `the progress is kept in localStorage after a reload (currStep ${save.currStep})`);
  await swipeUp(page);
  await setHidden(page, true);
  save = await readSave(page);
  check(save.currStep >= 1 && save.tutoUI >= 2,
    `the reloaded game goes on from it (currStep ${save.currStep}, tutoUI ${save.tutoUI})`);
  // Swipes until the second step is passed; then the tutorial's next tap opens the upgrades.
  for (let swipe = 0; swipe < 40 && save.tutoUI < 4; swipe++) {
    await swipeUp(page);
    if (swipe % 2 === 1) {
      await setHidden(page, true);
      save = await readSave(page);
      await setHidden(page, false);
    }
  }
  check(save.tutoUI >= 4, `the second step passed (tutoUI ${save.tutoUI}, money ${save.money})`);
  if (save.tutoUI < 5) await page.touchscreen.tap(stage.x, stage.y);
  // A hidden page steps no frame: the tap that starts the upgrade lesson reaches the game first, or
  // the return below would find the lesson not begun and open no offline earnings.
  await frames(page, 5);
  // From the upgrade lesson on, coming back to the page opens the offline earnings.
  await claimOfflineEarnings(page, "back to the page in the upgrade lesson");
  await checkFrameDamage(page, 60, "the upgrades menu sliding up"); // the list springs into place
  // The first row's buy button, where the open menu puts it on the reference screen. A player taps
  // it once it is drawn there: the list springs into place as the menu opens.
  const buy = toClient(895, 454);
  check(await buyButtonDrawn(page), "the first row's buy button is drawn in the open upgrades menu");
  await page.touchscreen.tap(buy.x, buy.y);
  await waitForSave(page, /\nint levelItemnbrbills 1\n/).catch(() => {});
  save = await readSave(page); // a level bought is saved at once
  check(save.levelItemnbrbills === 1 && save.tutoUpgrade === 1,
    `a tap on the buy button buys the first level (levelItemnbrbills ${save.levelItemnbrbills}, money ${save.money})`);
  // With the upgrade bought, a tap on the stage above the menu closes it and ends the first lesson.
  await page.touchscreen.tap(toClient(540, 1300).x, toClient(540, 1300).y);
  await frames(page, 2);
  save = await readSave(page);
  check(save.tutoUI === 6, `closing the menu ends the first lesson (tutoUI ${save.tutoUI})`);
  await page.reload();
  await waitFirstFrame(page);
  await frames(page, 3); // the boot goes straight to the game
  save = await readSave(page);
  check(save.levelItemnbrbills === 1, `the level bought is kept after a reload (levelItemnbrbills ${save.levelItemnbrbills})`);
  await claimOfflineEarnings(page, "after the second reload");
  const upgradeButton = toClient(142, 109);
  await page.touchscreen.tap(upgradeButton.x, upgradeButton.y);
  await frames(page, 60);
  await page.touchscreen.tap(buy.x, buy.y);
  await frames(page, 2);
  save = await readSave(page);
  check(save.levelItemnbrbills === 2, `the menu button opens the upgrades again and buys on (levelItemnbrbills ${save.levelItemnbrbills})`);
  const shown = await page.evaluate(() => ({
    storage: !document.getElementById("storage").hidden,
    errors: !document.getElementById("errors").hidden,
  }));
  check(!shown.storage && !shown.errors, "no storage problem or error shown on the page");
  await page.close();
  check(errors.length === 0, `no console or page errors${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);

  // A storage that refuses the save (full, or turned off) is reported on the page.
  const refusing = await browser.context.newPage();
  await refusing.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  });
  const pageErrors = [];
  refusing.on("pageerror", (error) => pageErrors.push(error.message));
  await refusing.goto(server.url);
  await waitFirstFrame(refusing);
  await frames(refusing, 3);
  await swipeUp(refusing);
  await setHidden(refusing, true);
  const banner = await refusing.evaluate(() => {
    const note = document.getElementById("storage");
    return note.hidden ? "" : note.textContent;
  });
  check(/Not saved/.test(banner) && /QuotaExceeded|full/.test(banner + ""), `a refused save shows "${banner}"`);
  check(pageErrors.length === 0, `a refused save breaks nothing${pageErrors.length ? ": " + pageErrors.join("; ") : ""}`);
  await refusing.close();

  // A player with money rain in stock taps its button: the button is covered while the rain runs,
  // and the unit used is saved. The player settled consent and answered the notification question
  // at an earlier start, so the boot scene goes straight to the game.
  const boosted = await browser.context.newPage();
  const boosterErrors = [];
  boosted.on("pageerror", (error) => boosterErrors.push(error.message));
  await boosted.addInitScript((item) => {
    localStorage.setItem(item, ["tollivar-preferences 1", "int bonusCountmoneyRain 2", "int firstInit 1",
      "int level 1", "float moneyValuemoneyrain 5", "int tuto 2", "int tutoUI 10", "int Notif 1", "int privacy 1",
      "int isFirstTime 1", "int consents 7", "end 10", ""].join("\n"));
  }, kSaveItem);
  await boosted.goto(server.url);
  await waitFirstFrame(boosted);
  await claimOfflineEarnings(boosted, "a returning player with boosters");
  // The money-rain button's face: the median brightness of twelve points on a ring 60 pixels from
  // its centre (the face is 136 pixels round about the reference point 987, 758), inside its rim. A
  // value thrown by the rain, or a corner of the button's picture, may lie over a few of them; the
  // median does not follow those.
  const facePixel = () => boosted.evaluate(() => {
    const context = document.getElementById("canvas").getContext("2d");
    const values = [];
    for (let i = 0; i < 12; i++) {
      const angle = (i + 0.5) * Math.PI / 6;
      const x = Math.round(987 + 60 * Math.cos(angle)), y = Math.round(1920 - 758 + 60 * Math.sin(angle));
      const d = context.getImageData(x, y, 1, 1).data;
      values.push(d[0] + d[1] + d[2]);
    }
    values.sort((a, b) => a - b);
    return (values[5] + values[6]) / 2;
  });
  await frames(boosted, 4);
  const ready = await facePixel();
  const button = toClient(987, 758);
  await boosted.touchscreen.tap(button.x, button.y);
  await frames(boosted, 30);
  const covered = await facePixel();
  check(covered < ready * 0.8, `a running booster's button is covered (face ${ready} then ${covered})`);
  await checkFrameDamage(boosted, 20, "a money rain");
  await setHidden(boosted, true);
  save = await readSave(boosted);
  check(save.bonusCountmoneyRain === 1 && save.achievementStateMoneyRainBonus === 1,
    `tapping the money-rain button uses one unit, saved (stock ${save.bonusCountmoneyRain})`);
  await setHidden(boosted, false);
  await swipeUp(boosted);
  await checkFrameDamage(boosted, 40, "bills in the air, then at rest");
  check(boosterErrors.length === 0, `the boosters break nothing${boosterErrors.length ? ": " + boosterErrors.join("; ") : ""}`);
  await boosted.close();

  // A player with rubies and influence buys a money chest in the shop and the first property on
  // the home view, with taps where the open menu puts their buy buttons; both are saved.
  const shopper = await browser.context.newPage();
  const shopErrors = [];
  shopper.on("pageerror", (error) => shopErrors.push(error.message));
  // Its first steps are not marked ("tuto" absent), so the offline earnings pop-up does not cover the
  // menu on the first frame.
  await shopper.addInitScript((item) => {
    localStorage.setItem(item, ["tollivar-preferences 1", "int ruby 45", "int influence 2", "int firstInit 1",
      "int level 1", "int tutoUI 10", "int tutoUpgrade 1", "int Notif 1", "int privacy 1",
      "int isFirstTime 1", "int consents 7", "end 10", ""].join("\n"));
  }, kSaveItem);
  await shopper.goto(server.url);
  await waitFirstFrame(shopper);
  await frames(shopper, 4);
  // A tap at a reference point, then the frames the game takes to answer it.
  const tapAndWait = async (x, y, n) => {
    const at = toClient(x, y);
    await shopper.touchscreen.tap(at.x, at.y);
    await frames(shopper, n);
  };
  await tapAndWait(406, 109, 60); // the Shop button; the menu slides up
  await tapAndWait(895, 650, 2); // the money chest's buy button
  save = await readSave(shopper); // a shop purchase is saved at once
  check(save.ruby === 25 && save.money === 20000 && save.achievementStateChest === 1,
    `a tap on the money chest pays 20 rubies for 20K money (ruby ${save.ruby}, money ${save.money})`);
  await tapAndWait(936, 109, 60); // the Home button
  await tapAndWait(895, 370, 2); // the first property's buy button: the small mansion's x8
  await setHidden(shopper, true);
  save = await readSave(shopper);
  check(save.influenceLevelIMoneyMult === 1 && save.influence === 0 && save.variableValueInfluenceIMoneyMult === 8,
    `a tap on the first property buys its first level (level ${save.influenceLevelIMoneyMult}, influence ${save.influence})`);
  check(shopErrors.length === 0, `the shop and the properties break nothing${shopErrors.length ? ": " + shopErrors.join("; ") : ""}`);
} finally {
  await browser.close();
  await server.stop();
}

finish();
