// The page's service worker: Nubaro plays without a connection once it has
// been opened. web/site.py writes build-web/sw.js as this file after one line
// naming the build:
//
//   const BUILD = {version, program: [the page, its script and wasm, packs.json,
//                  the manifest, the icons, the first scene's packs], packs: [every pack]};
//
// - At install the program and the first scene's packs go into a cache of
//   this version's own ("nubaro-VERSION"), asked again of the server
//   (revalidated: an unchanged file costs a 304), so no file of an older
//   version can slip in. Packs an older version had cached that this one still
//   lists are carried over: a pack's name changes with its content.
// - A pack of this version is cached the first time the page fetches it (a
//   game opened once opens again offline, as do packs fetched ahead and those
//   the grown-ups' switch "keep every game offline" downloads).
// - The new version takes over when no page of the old one is open (the
//   browser's own order: a page never mixes files of two versions); it then
//   deletes every older cache.

const CACHE = 'nubaro-' + BUILD.version;
const scope = new URL(self.registration.scope);
const program = new Set(BUILD.program.map(function (f) { return new URL(f, scope).href; }));
const packs = new Set(BUILD.packs.map(function (f) { return new URL(f, scope).href; }));
const page = new URL('nubaro.html', scope).href;

async function carryOverPacks(cache) {
  for (const name of await caches.keys()) {
    if (!name.startsWith('nubaro-') || name === CACHE) continue;
    const old = await caches.open(name);
    for (const request of await old.keys()) {
      if (!packs.has(request.url) || await cache.match(request)) continue;
      const response = await old.match(request);
      if (response) await cache.put(request, response);
    }
  }
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    const requests = Array.from(program, function (url) { return new Request(url, { cache: 'no-cache' }); });
    return cache.addAll(requests).then(function () { return carryOverPacks(cache); });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith('nubaro-') && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  // The app's start address (the folder, or the page with a query) is the page.
  const key = request.mode === 'navigate' && (url.href === scope.href || url.href === page) ? page : url.href;
  if (!program.has(key) && !packs.has(key)) return;  // not ours to keep: the network as usual
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        // The worker lives on until the copy is written, however long the body takes to come.
        if (response.ok && packs.has(key)) event.waitUntil(cache.put(key, response.clone()));
        return response;
      });
    });
  }));
});
