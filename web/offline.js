// The page as an installed app (emcc --pre-js, after web/page.js):
//
// - The service worker (sw.js, web/sw.js) is registered once the first scene
//   has drawn, so that its downloads never delay the first one.
// - A scene whose packs cannot be downloaded shows a card that needs no words:
//   a cloud with its cable pulled apart and a big retry arrow. Over the card,
//   and over the loading screen while a scene's packs come, the home button
//   sits where the program draws its own: it drops the wait and goes back to
//   the first scene.
// - While a scene's packs download, the loading screen shows the game's
//   picture from the menu (menu/gameN for the scene GameN_...).
// - The packs of the two games a child is likely to open next (the most
//   opened ones, then the menu's first) are downloaded while the first scene
//   stands idle (untouched for a while since its first frame), one pack at a
//   time, only when it is cheap: never while a pack a scene asked for is
//   coming, and only on a connection the browser reports as fast (its
//   fastest kind) and neither cellular nor saving data, on which a request
//   is answered quickly and the page's own last large download came fast
//   (no report, as in Safari: no fetching ahead).
// - When a grown-up turns on "keep every game offline", every pack the
//   service worker has not kept yet is downloaded through it, one at a time,
//   with the bytes counted for the grown-ups' screen; its row says how much.
//
// The page's script learns which scene is shown from the program's log line
// "scene loaded: NAME" (on its standard output or error).

Module.nubaroOffline = (function () {
  var FIRST_SCENE = 'MainMenu';
  var REFERENCE = [1920, 1080];      // the program's reference layout
  var HOME = { x: 40, y: 40, size: 150 };  // its home button, reference units from the top-left
  var IDLE_MS = 2000;                 // the first scene untouched this long counts as idle
  var AHEAD_GAMES = 2;                // games whose packs are fetched ahead
  var FAST_MBPS = 5, FAST_RTT_MS = 100;  // a line this fast (Mbit/s, ms a request) is cheap to fetch ahead on
  var OPENED_KEY = 'nubaro-opened';   // localStorage: scene -> times opened

  var active = null, waitingFor = null, lastInput = null, aheadBusy = false;
  var card = null, home = null, picture = null, pictureUrl = null;

  // ---- the card ----
  var CARD_SVG =
    '<svg viewBox="0 0 400 260" width="100%" height="100%" aria-hidden="true">' +
    // the cloud, with a face that is sorry
    '<g fill="#fff" stroke="#23406b" stroke-width="8" stroke-linejoin="round">' +
    '<path d="M90 150 a45 45 0 0 1 20 -86 a62 62 0 0 1 116 -14 a52 52 0 0 1 82 40 a46 46 0 0 1 2 60 z"/></g>' +
    '<g fill="#23406b"><circle cx="165" cy="108" r="8"/><circle cx="235" cy="108" r="8"/></g>' +
    '<path d="M178 134 q22 -14 44 0" fill="none" stroke="#23406b" stroke-width="7" stroke-linecap="round"/>' +
    // the cable down from the cloud, its plug pulled out of the socket, a spark between
    '<path d="M200 150 v30 q0 16 -16 16 h-28" fill="none" stroke="#23406b" stroke-width="10" stroke-linecap="round"/>' +
    '<rect x="122" y="180" width="36" height="32" rx="6" fill="#ffb703" stroke="#23406b" stroke-width="6"/>' +
    '<path d="M122 188 h-16 M122 204 h-16" stroke="#23406b" stroke-width="6" stroke-linecap="round"/>' +
    '<path d="M96 170 l-8 14 l10 4 l-8 16" fill="none" stroke="#ff4b4b" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>' +
    '<rect x="40" y="180" width="36" height="32" rx="6" fill="#fff" stroke="#23406b" stroke-width="6"/>' +
    '<circle cx="64" cy="189" r="3" fill="#23406b"/><circle cx="64" cy="203" r="3" fill="#23406b"/>' +
    '<path d="M40 196 h-26" stroke="#23406b" stroke-width="10" stroke-linecap="round"/>' +
    '</svg>';
  var RETRY_SVG =
    '<svg viewBox="0 0 100 100" width="100%" height="100%" aria-hidden="true">' +
    '<circle cx="50" cy="50" r="46" fill="#ffb703" stroke="#23406b" stroke-width="5"/>' +
    '<path d="M73 50 a23 23 0 1 1 -9 -18" fill="none" stroke="#fff" stroke-width="10" stroke-linecap="round"/>' +
    '<path d="M58 20 L76 30 L60 42 z" fill="#fff" stroke="#fff" stroke-width="5" stroke-linejoin="round"/>' +
    '</svg>';
  var HOUSE_SVG =
    '<svg viewBox="0 0 100 100" width="100%" height="100%" aria-hidden="true">' +
    '<circle cx="50" cy="50" r="46" fill="#ffffff" stroke="#23406b" stroke-width="5"/>' +
    '<path d="M26 52 L50 30 L74 52 M34 46 V72 H66 V46" fill="none" stroke="#23406b" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"/>' +
    '</svg>';

  function buildCard() {
    var style = document.createElement('style');
    style.textContent =
      '#offline { position: fixed; inset: 0; display: none; flex-direction: column; align-items: center;' +
      '  justify-content: center; gap: 3vh; background: #9ddcff; z-index: 10; touch-action: none;' +
      '  user-select: none; -webkit-user-select: none; }' +
      '#offline.shown { display: flex; }' +
      '#offline-picture { width: min(70vw, 60vh); height: min(45.5vw, 39vh); }' +
      '#offline button { border: 0; padding: 0; background: none; cursor: pointer; }' +
      '#offline-retry { width: min(22vw, 22vh); height: min(22vw, 22vh); }' +
      '#offline-retry.trying svg { animation: offline-turn 1s linear infinite; }' +
      '@keyframes offline-turn { to { transform: rotate(360deg); } }' +
      '#page-home { position: fixed; display: none; z-index: 11; border: 0; padding: 0; background: none;' +
      '  cursor: pointer; touch-action: none; }' +
      '#page-home.shown { display: block; }' +
      '#page-home img, #page-home svg { width: 100%; height: 100%; display: block; }' +
      '#loading-picture { display: none; height: 38vmin; border-radius: 4vmin; }' +
      '#loading.scene #loading-picture { display: block; }' +
      '#loading.scene #title { display: none; }';
    document.head.appendChild(style);
    card = document.createElement('div');
    card.id = 'offline';
    card.innerHTML = '<div id="offline-picture">' + CARD_SVG + '</div>' +
      '<button id="offline-retry">' + RETRY_SVG + '</button>';
    document.body.appendChild(card);
    card.querySelector('#offline-retry').addEventListener('click', retry);
    home = document.createElement('button');
    home.id = 'page-home';
    home.innerHTML = HOUSE_SVG;
    document.body.appendChild(home);
    home.addEventListener('click', goHome);
    window.addEventListener('resize', placeHome);
  }

  // Shown while a scene waits for its packs, on the loading screen or the card.
  function showHome(on) {
    if (!card) buildCard();
    placeHome();
    home.classList.toggle('shown', on);
  }

  // The home button where the program draws its own, the same size.
  function placeHome() {
    var s = Math.min(innerWidth / REFERENCE[0], innerHeight / REFERENCE[1]);
    home.style.left = 'calc(' + HOME.x * s + 'px + env(safe-area-inset-left, 0px))';
    home.style.top = 'calc(' + HOME.y * s + 'px + env(safe-area-inset-top, 0px))';
    home.style.width = home.style.height = HOME.size * s + 'px';
    // The program's own picture of it, once its pack is there.
    if (!home.querySelector('img') && Module.nubaro.loaded.ui) {
      try {
        var data = FS.readFile('/resources/ui/back.png');
        home.innerHTML = '<img alt="" src="' + URL.createObjectURL(new Blob([data], { type: 'image/png' })) + '">';
      } catch (e) { /* the drawn house stays */ }
    }
  }

  function showCard(scene) {
    if (!card) buildCard();
    // Without the program (its first download failed) there is no home to go to: retry reloads.
    showHome(scene !== null);
    card.querySelector('#offline-retry').classList.remove('trying');
    card.dataset.scene = scene === null ? '' : scene;
    card.classList.add('shown');
  }

  function hideCard() {
    if (card) card.classList.remove('shown');
  }

  function retry() {
    if (card.dataset.scene === '') { location.reload(); return; }
    card.querySelector('#offline-retry').classList.add('trying');
    Module.nubaro.retryNow();
  }

  function goHome() {
    hideCard();
    showHome(false);
    waitingFor = null;
    Module.nubaro.giveUp();
    ccall('nubaro_show_scene', null, ['string'], [FIRST_SCENE]);
  }

  // ---- the loading screen's picture ----
  function pictureOf(scene) {
    var m = /^Game(\d+)_/.exec(scene);
    return m ? '/resources/menu/game' + m[1] + '.png' : null;
  }

  function showPicture(scene) {
    var loadingScreen = document.getElementById('loading');
    var path = pictureOf(scene), data = null;
    try { data = path && FS.readFile(path); } catch (e) { data = null; }
    if (!loadingScreen || !data) return;
    if (!picture) {
      picture = document.createElement('img');
      picture.id = 'loading-picture';
      picture.alt = '';
      loadingScreen.insertBefore(picture, document.getElementById('bar'));
    }
    if (pictureUrl) URL.revokeObjectURL(pictureUrl);
    pictureUrl = URL.createObjectURL(new Blob([data], { type: 'image/png' }));
    picture.src = pictureUrl;
    loadingScreen.classList.add('scene');
  }

  function hidePicture() {
    var loadingScreen = document.getElementById('loading');
    if (loadingScreen) loadingScreen.classList.remove('scene');
  }

  // ---- packs fetched ahead ----
  function opened() {
    try { return JSON.parse(localStorage.getItem(OPENED_KEY)) || {}; } catch (e) { return {}; }
  }

  function noteOpened(scene) {
    if (!pictureOf(scene)) return;
    var counts = opened();
    counts[scene] = (counts[scene] || 0) + 1;
    try { localStorage.setItem(OPENED_KEY, JSON.stringify(counts)); } catch (e) { /* private mode: no memory */ }
  }

  // The games most opened first, then in the menu's order.
  function likelyGames() {
    var counts = opened();
    var manifest = Module.nubaro.manifest();
    var games = Object.keys(manifest.scenes).filter(pictureOf);
    function number(s) { return Number(/^Game(\d+)_/.exec(s)[1]); }
    games.sort(function (a, b) { return (counts[b] || 0) - (counts[a] || 0) || number(a) - number(b); });
    return games.slice(0, AHEAD_GAMES);
  }

  // The time a request to the server takes on this visit: the worker's script asked again (a
  // 304 of a few hundred bytes, past the worker, which keeps no copy of it), once the first
  // scene is drawn. Null until it has come.
  var lineRtt = null;
  function measureLatency() {
    var t0 = performance.now();
    fetch('sw.js', { cache: 'no-cache' }).then(function () { lineRtt = performance.now() - t0; }, function () {});
  }

  // Whether fetching ahead costs the family nothing: the browser reports a connection that is
  // neither cellular nor saving data and counts as its fastest kind (4g), a request to the
  // server is answered quickly on this visit, and the page's last large download came fast
  // (before any, the browser's estimate of the speed decides).
  function cheapConnection() {
    var c = navigator.connection;
    if (!c || c.saveData || c.type === 'cellular' || navigator.onLine === false) return false;
    if (c.effectiveType !== '4g' || lineRtt === null || lineRtt > FAST_RTT_MS) return false;
    var measured = Module.nubaro.measuredMbps();
    return (measured !== null ? measured : c.downlink) >= FAST_MBPS;
  }

  function fetchAhead() {
    if (aheadBusy || keeping.on || active !== FIRST_SCENE || waitingFor || lastInput === null) return;
    if (performance.now() - lastInput < IDLE_MS || !Module.nubaro.manifest() || Module.nubaro.downloading()) return;
    if (!cheapConnection()) return;
    var failed = Module.nubaro.failed, now = performance.now();
    var next = null;
    likelyGames().some(function (scene) {
      next = Module.nubaro.packsOf(scene).filter(function (n) {
        return !Module.nubaro.loaded[n] && !(failed[n] && now < failed[n].retryAt);
      })[0] || null;
      return next !== null;
    });
    if (!next) return;
    aheadBusy = true;
    console.log('fetching ahead: ' + next);
    Module.nubaro.fetchAhead(next).catch(function () {}).then(function () { aheadBusy = false; });
  }

  // ---- every pack kept for offline play (the grown-ups' switch) ----
  // When on, the packs the service worker's cache does not hold yet are
  // downloaded one at a time through the worker, which keeps each (sw.js),
  // and the browser is asked to keep the site's storage. The download waits
  // while a pack a scene asked for is coming and until the worker controls
  // the page; a pack that fails is tried again after a pause that doubles
  // (1 s to 30 s). Turned off, the download stops; what is kept stays.
  var KEEP_RETRY_FIRST_MS = 1000, KEEP_RETRY_LAST_MS = 30000;
  var keeping = { on: false, kept: null, checking: null, checkedAt: 0, current: null, got: 0, failed: {} };

  function keepOffered() {
    return 'serviceWorker' in navigator && typeof caches !== 'undefined' && window.isSecureContext !== false;
  }

  function packUrl(name) { return new URL(Module.nubaro.manifest().packs[name].file, location.href).href; }

  // Which packs the worker's caches hold (every version's: a pack's name changes with its content).
  function checkKept() {
    if (keeping.checking) return keeping.checking;
    keeping.checking = caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) { return n.lastIndexOf('nubaro-', 0) === 0; })
        .map(function (n) { return caches.open(n).then(function (c) { return c.keys(); }); }));
    }).then(function (lists) {
      var held = {};
      lists.forEach(function (requests) { requests.forEach(function (r) { held[r.url] = true; }); });
      var kept = {};
      Object.keys(Module.nubaro.manifest().packs).forEach(function (n) { if (held[packUrl(n)]) kept[n] = true; });
      keeping.kept = kept;
    }, function (e) {
      console.warn('cannot read the kept packs: ' + e.message);
    }).then(function () {
      keeping.checking = null;
      keeping.checkedAt = performance.now();
    });
    return keeping.checking;
  }

  // [offered, on, kept bytes, every pack's bytes, a download waiting to be retried]
  function keepingState(field) {
    var manifest = Module.nubaro.manifest();
    if (field === 0) return keepOffered() ? 1 : 0;
    if (field === 1) return keeping.on ? 1 : 0;
    if (field === 4) {
      var now = performance.now();
      return Object.keys(keeping.failed).some(function (n) { return now < keeping.failed[n].retryAt; }) ? 1 : 0;
    }
    if (!manifest) return 0;
    // What the worker keeps changes as scenes open: asked again at most once a second while watched.
    if (keepOffered() && performance.now() - keeping.checkedAt > 1000) checkKept();
    var all = 0, kept = 0;
    for (var n in manifest.packs) {
      all += manifest.packs[n].size;
      if (keeping.kept && keeping.kept[n]) kept += manifest.packs[n].size;
    }
    if (field === 3) return all;
    return Math.min(all, kept + (keeping.current ? keeping.got : 0));
  }

  function keep(on) {
    if (!keepOffered() || keeping.on === on) return;
    keeping.on = on;
    console.log('keeping every pack: ' + (on ? 'on' : 'off'));
    if (on) {
      keeping.failed = {};
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function (granted) {
          console.log('storage kept by the browser: ' + (granted ? 'yes' : 'not granted'));
        }, function () {});
      }
    } else if (keeping.current) {
      keeping.current.abort();
    }
  }

  // Whether the worker's cache holds the pack now (its copy is written as the download ends).
  function confirmKept(name) {
    var url = packUrl(name), tries = 0;
    return new Promise(function (done) {
      (function look() {
        caches.match(url).then(function (hit) {
          if (hit || ++tries >= 20) return done(!!hit);
          setTimeout(look, 100);
        }, function () { done(false); });
      })();
    });
  }

  function keepNext() {
    if (!keeping.on || keeping.current || !registered || !Module.nubaro.manifest()) return;
    if (!navigator.serviceWorker.controller || Module.nubaro.downloading()) return;
    if (keeping.kept === null) { checkKept(); return; }
    var now = performance.now(), failed = keeping.failed;
    var name = Object.keys(Module.nubaro.manifest().packs).filter(function (n) {
      return !keeping.kept[n] && !(failed[n] && now < failed[n].retryAt);
    })[0];
    if (!name) return;
    var abort = new AbortController();
    keeping.current = abort;
    keeping.got = 0;
    fetch(packUrl(name), { signal: abort.signal }).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      var reader = response.body.getReader();
      return (function read() {
        return reader.read().then(function (chunk) {
          if (chunk.done) return;
          keeping.got += chunk.value.length;
          return read();
        });
      })();
    }).then(function () { return confirmKept(name); }).then(function (kept) {
      if (!kept) throw new Error('the service worker did not keep it');
      keeping.kept[name] = true;
      delete failed[name];
      console.log('kept for offline: ' + name);
    }).catch(function (e) {
      if (abort.signal.aborted) return;
      var n = failed[name] ? failed[name].failures + 1 : 1;
      failed[name] = { failures: n, retryAt: performance.now() + Math.min(KEEP_RETRY_LAST_MS, KEEP_RETRY_FIRST_MS << (n - 1)) };
      console.warn('cannot keep ' + name + ' for offline (' + n + (n === 1 ? ' time' : ' times') + '): ' + e.message);
    }).then(function () {
      keeping.current = null;
      keeping.got = 0;
      keepNext();
    });
  }

  // ---- the service worker ----
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(function (r) {
      console.log('service worker registered for ' + r.scope);
    }, function (e) {
      console.warn('service worker not registered: ' + e.message);
    });
  }

  // ---- hooks into the page ----
  function watchLog(shellPrint) {  // the program logs to its standard error
    return function (text) {
      var m = /scene loaded: (\S+)\s*$/.exec(text);
      if (m) { active = m[1]; noteOpened(active); }
      if (shellPrint) shellPrint(text);
    };
  }
  Module.print = watchLog(Module.print);
  Module.printErr = watchLog(Module.printErr);
  var shellFrame = Module.postMainLoop, registered = false;
  Module.postMainLoop = function () {
    if (shellFrame) shellFrame();
    if (!registered) {
      registered = true;
      lastInput = performance.now();  // the idle time counts from the first drawn frame
      Module.nubaro.firstSceneDrawn();
      registerWorker();
      measureLatency();
    }
  };
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function () { if (lastInput !== null) lastInput = performance.now(); },
                            { capture: true, passive: true });
  });
  window.addEventListener('online', function () { Module.nubaro.retryNow(); });
  setInterval(function () { fetchAhead(); keepNext(); }, 500);

  return {
    // Module.nubaro tells: a scene waits for packs, got them, or waits on one that failed.
    waiting: function (scene) {
      waitingFor = scene;
      showPicture(scene);
      showHome(true);
      if (keeping.current) keeping.current.abort();  // the scene's packs first; the pack kept is fetched again later
    },
    ready: function (scene) { waitingFor = null; hideCard(); hidePicture(); showHome(false); },
    unreachable: function (scene) {
      if (scene !== null && scene !== waitingFor) return;
      if (!card || !card.classList.contains('shown') || card.querySelector('.trying')) showCard(scene);
    },
    showCard: showCard,
    // The grown-ups' switch "keep every game offline" (engine/platform/device_platform_web.cpp).
    keep: keep,
    keeping: keepingState,
  };
})();
