// What the browser test and the figures script share: the game's server on a free port, and Debian's
// Chromium driven by playwright-core with a fresh profile.
import { spawn } from "node:child_process";
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { createInterface } from "node:readline";
import { chromium } from "playwright-core";

// --name value pairs from the command line.
export function parseArgs(argv, required) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) {
      throw new Error(`expected --name value pairs, got "${argv.slice(i).join(" ")}"`);
    }
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of required) {
    if (!args[name]) throw new Error(`missing --${name}`);
  }
  return args;
}

// The CHROMIUM setting, else chromium (or chromium-browser) on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no Chromium found: install Debian's chromium (scripts/setup) or set CHROMIUM to its path");
}

// Starts tollivar-server on a free loopback port; resolves with its address once it listens.
export function startServer(serverExe, root) {
  return new Promise((resolve, reject) => {
    const child = spawn(serverExe, ["--root", root, "--host", "127.0.0.1", "--port", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const timer = setTimeout(() => {
      child.kill("SIGTERM");
      reject(new Error("tollivar-server printed no address within 10 s"));
    }, 10000);
    child.on("error", (error) => {
      clearTimeout(timer);
      reject(new Error(`cannot start ${serverExe}: ${error.message}`));
    });
    child.on("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`tollivar-server exited with ${code} before listening`));
    });
    createInterface({ input: child.stdout }).once("line", (line) => {
      clearTimeout(timer);
      child.removeAllListeners("exit");
      resolve({
        url: line.trim(),
        stop: () => new Promise((done) => {
          if (child.exitCode !== null) return done();
          child.once("exit", () => done());
          child.kill("SIGTERM");
        }),
      });
    });
  });
}

// Headless Chromium with an empty profile of its own, removed by close(). The machine's network may be
// closed: nothing starts that reaches out on its own.
export async function launchBrowser(contextOptions = {}) {
  const profile = mkdtempSync(join(tmpdir(), "tollivar-chromium-"));
  const isRoot = typeof process.getuid === "function" && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // Chromium's sandbox does not start as root; everyone else keeps it.
    chromiumSandbox: !isRoot,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
    ...contextOptions,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The saved game's keys from the localStorage item (the store's text format), as { key: number }.
export function parseSave(text) {
  const keys = {};
  if (!text) return keys;
  for (const line of text.split("\n")) {
    const parts = line.split(" ");
    if (parts.length === 3 && (parts[0] === "int" || parts[0] === "float")) {
      keys[parts[1]] = Number(parts[2]);
    }
  }
  return keys;
}

// A test script's checks: each prints "ok" or "FAIL"; finish() ends the script, with status 1 when any
// failed.
export function makeChecks() {
  const failures = [];
  return {
    check(ok, what) {
      if (!ok) failures.push(what);
      console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    },
    finish() {
      if (failures.length) {
        console.log(`${failures.length} check(s) failed`);
        process.exit(1);
      }
      console.log("all checks passed");
    },
  };
}

// Resolves once the game has drawn its first frame. A loaded machine (a build beside the suite)
// has been seen to take over 20 s to compile the wasm of a second page in one browser.
export const waitFirstFrame = (page) =>
  page.waitForFunction(() => performance.getEntriesByName("tollivar-first-frame").length > 0, null, {
    timeout: 60000,
  });
