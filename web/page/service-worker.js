// The offline cache: the page's files are kept on the first visit and served from the cache
// after, so an installed game starts with no network; a newer copy is fetched behind it.
const CACHE = 'brindlecourse-1';
const FILES = ['./', './index.html', './index.js', './index.wasm', './index.data', './manifest.webmanifest', './icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(event.request, { ignoreSearch: true });
    const fresh = fetch(event.request).then((r) => {
      if (r.ok && new URL(event.request.url).origin === location.origin) cache.put(event.request, r.clone());
      return r;
    });
    if (cached) {
      fresh.catch(() => {});
      return cached;
    }
    return fresh;
  }));
});
