// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker of the game's folder on a web server: keeps the page,
// its manifest and icons, so that the game opens and plays with no network.
// A new build has a new cache name (web/build.sh writes it in), and the old
// cache is dropped once the new one is filled.
'use strict';

const kCache = 'shirewise-@BUILD@';
const kFiles = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (name) => name.startsWith('shirewise-') && name !== kCache;
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept copy first (the page is one file that changes only with a new
// build); anything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((kept) => kept || fetch(event.request)));
});
