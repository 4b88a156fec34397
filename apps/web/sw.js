// The page's service worker: keeps this build's files in a cache of its own and answers from it, so
// that the game opens at once on a repeat visit and without a network at all. The clock (/time) and
// the server's API (/api/) always go to the network and are never kept. A new build's worker fetches
// its files in the background and waits; the page switches to it when the player takes the update
// (or at the next start), after writing the save. The build writes the version and the list below.
"use strict";

const BUILD = "@TOLLIVAR_PAGE_VERSION@";
const CACHE = "tollivar-" + BUILD;
const FILES = [
  "./",
  "manifest.webmanifest",
  "tollivar.js?v=@TOLLIVAR_JS_VERSION@",
  "tollivar.wasm?v=@TOLLIVAR_WASM_VERSION@",
@TOLLIVAR_FONT_FILES@
  "icon-192.png?v=@TOLLIVAR_ICONS_VERSION@",
  "icon-512.png?v=@TOLLIVAR_ICONS_VERSION@",
  "icon-maskable-512.png?v=@TOLLIVAR_ICONS_VERSION@",
  "apple-touch-icon.png?v=@TOLLIVAR_ICONS_VERSION@",
];

// A versioned file is the same wherever it comes from, so the copy the page just loaded serves; the
// page and the manifest are revalidated, so that an older build's copy never goes into this cache.
self.addEventListener("install", (event) => {
  const request = (file) => new Request(file, { cache: file.includes("?v=") ? "default" : "no-cache" });
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map(request))));
});

// Older builds' caches go once this one is in charge; the first worker of a page takes it at once
// (nothing older is running there).
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("tollivar-") && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page asks for the switch once it has written the save.
self.addEventListener("message", (event) => {
  if (event.data === "tollivar-take-update") {
    self.skipWaiting();
  }
});

// The clock and the API of the server the page comes from, under the worker's scope.
function neverKept(url) {
  const scope = new URL(self.registration.scope).pathname;
  return url.pathname === scope + "time" || url.pathname.startsWith(scope + "api/");
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || neverKept(url)) {
    return; // the network, as without a worker
  }
  // The page itself under any address of the scope ("/", "/index.html", "/?x") is this build's.
  const key = request.mode === "navigate" ? "./" : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreVary: true }))
    .then((kept) => kept || fetch(request)));
});
