// The game's offline copy: every file of the page is kept in the browser's cache. The network is
// asked first, so a new version arrives as soon as there is one; without a connection the cached
// copy plays.
'use strict';

const CacheName = 'plinkwell-@PLINKWELL_WEB_VERSION@';
const Files = [
  './', 'index.html', 'page.js', 'plinkwell.js', 'plinkwell.wasm', 'plinkwell.data',
  'manifest.webmanifest', 'icon.svg',
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CacheName).then(function (cache) {
    return cache.addAll(Files);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith('plinkwell-') && name !== CacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CacheName).then(function (cache) { return cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (cached) {
      return cached || Response.error();
    });
  }));
});
