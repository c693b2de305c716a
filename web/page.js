// The page's side of Nubaro in a browser, run inside the program's module
// before it starts (emcc --pre-js), so it sees the file system. Module.nubaro
// is what the program calls (engine/platform/device_platform_web.cpp); the
// page (web/shell.html) draws the loading screen from Module.nubaroProgress.
//
// - Preferences live in IndexedDB: SDL's preference folder (/libsdl) is
//   mounted there and read back before the program starts, and copied to it
//   after each write of the preferences file and when the page is hidden.
// - Resources come in packs (web/pack.py): the start packs are downloaded
//   before the program starts; a scene's packs the first time it is opened
//   (or ahead of it, web/offline.js), of the spoken ones only those of the
//   visit's language; a pack no scene opens with when the program asks for
//   one of its files (the house ad's pictures). A pack that cannot be downloaded is
//   asked again after a pause that doubles each time (1 s to 30 s), not each
//   frame; web/offline.js shows the card of a scene that waits on one.
// - The loading bar counts what is waited for: before the first scene the
//   program and the first packs, later only the packs of the scene opening.
// - Sound starts on the first tap, click or key: a browser lets a page sound
//   only from a user's gesture, and counts touchend and pointerdown as one
//   (touchstart it does not).

Module.preRun = Module.preRun || [];
Module.nubaro = (function () {
  var manifest = null;    // packs.json
  var loaded = {};        // pack name -> true once its files are in /resources
  var loading = {};       // pack name -> its download, while it runs
  var ahead = {};         // pack name -> true while it is downloaded ahead of need (no scene asked for it)
  var failed = {};        // pack name -> {failures, retryAt (ms)} after a download failed
  var progress = Module.nubaroProgress || function () {};
  var bytes = {};         // download name (a pack's, or 'wasm') -> [received, expected]
  var watched = null;     // the downloads the bar counts: null, every one (before the first scene); then
                          // the packs of the scene that waits for them
  var waitingScene = null;
  var RETRY_FIRST_MS = 1000, RETRY_LAST_MS = 30000;

  function report() {
    var got = 0, want = 0;
    for (var k in bytes) {
      if (watched && watched.indexOf(k) < 0) continue;
      got += bytes[k][0]; want += bytes[k][1];
    }
    progress(got, want);
  }

  // fetch() of an ArrayBuffer, telling the progress bar as bytes arrive.
  // `expected` is the size as unpacked: a host may send it compressed, when
  // Content-Length counts the compressed bytes.
  // The speed of the last large download over the network, in Mbit/s (null before one), kept
  // for the next visit, whose downloads may all come from the service worker.
  var LINE_KEY = 'nubaro-line-mbps', MEASURED_BYTES = 50000;
  var measuredMbps = null;
  try { measuredMbps = Number(localStorage.getItem(LINE_KEY)) || null; } catch (e) { /* private mode */ }

  function download(key, url, expected) {
    bytes[key] = [0, expected || 0];
    report();
    var started = performance.now();
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      var length = expected || Number(response.headers.get('Content-Length')) || 0;
      bytes[key][1] = length;
      var reader = response.body.getReader(), parts = [], got = 0;
      function next() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            bytes[key] = [got, got];
            report();
            // Measured on what came over the network only: not on a copy the service worker or the
            // browser's cache kept (the timing's transferSize is 0 then).
            var ms = performance.now() - started, timing = performance.getEntriesByName(response.url).pop();
            if (got >= MEASURED_BYTES && ms > 0 && timing && timing.transferSize > 0) {
              measuredMbps = timing.encodedBodySize * 8 / ms / 1000;
              try { localStorage.setItem(LINE_KEY, String(measuredMbps)); } catch (e) { /* private mode */ }
            }
            return all;
          }
          parts.push(r.value); got += r.value.length;
          bytes[key][0] = Math.min(got, bytes[key][1] || got);
          report();
          return next();
        });
      }
      return next();
    });
  }

  // The second part of the program (packs.json's "code": web/split_program.py), the 3D games'
  // code: compiled as soon as it is downloaded, and joined to the program by the first call
  // into it (emscripten's placeholders call Module.loadSplitModule), which comes only once a
  // scene that needs it is ready.
  var code = null;

  function compileCode(name, blob) {
    return WebAssembly.compile(blob).then(function (module) {
      code = module;
      loaded[name] = true;
      delete loading[name];
    });
  }

  // The whole pack, synchronously: only if the program calls into its second part before a
  // scene asked for it, which the web test rules out; slow, but the game goes on.
  function codeNow() {
    var pack = manifest.packs[manifest.code];
    console.warn('program: its second part is needed before it was asked for; fetching it now');
    var xhr = new XMLHttpRequest();
    xhr.open('GET', pack.file, false);
    xhr.overrideMimeType('text/plain; charset=x-user-defined');
    xhr.send();
    if (xhr.status !== 200) throw new Error(pack.file + ': HTTP ' + xhr.status);
    var text = xhr.responseText, bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    return new WebAssembly.Module(bytes);
  }

  Module.loadSplitModule = function (file, imports) {
    if (!code) code = codeNow();
    console.log('program: the 3D games\' code joined');
    return [new WebAssembly.Instance(code, imports), code];
  };

  function writeFiles(name, blob) {
    manifest.packs[name].files.forEach(function (f) {
      var path = '/resources/' + f[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, blob.subarray(f[1], f[1] + f[2]));
    });
    loaded[name] = true;
    delete loading[name];
  }

  // The pack's download: the one running, else a new one unless the last
  // failed too recently (null then).
  function loadPack(name) {
    if (loaded[name]) return Promise.resolve();
    if (loading[name]) return loading[name];
    if (failed[name] && performance.now() < failed[name].retryAt) return null;
    var pack = manifest.packs[name];
    loading[name] = download(name, pack.file, pack.size).then(function (blob) {
      return name === manifest.code ? compileCode(name, blob) : writeFiles(name, blob);
    }).then(function () {
      delete failed[name];
    }, function (e) {
      delete loading[name];
      bytes[name] = [0, pack.size];
      var n = failed[name] ? failed[name].failures + 1 : 1;
      failed[name] = { failures: n, retryAt: performance.now() + Math.min(RETRY_LAST_MS, RETRY_FIRST_MS << (n - 1)) };
      console.warn('cannot download ' + name + ' (' + n + (n === 1 ? ' time' : ' times') + '): ' + e.message);
      throw e;
    });
    return loading[name];
  }

  // A scene's packs, of those spoken in one language only the visit's (all of them
  // before the program has named its language).
  var language = null;
  function packsOf(scene) {
    var languages = manifest.languages || {};
    return (manifest.scenes[scene] || Object.keys(manifest.packs)).filter(function (n) {
      return !languages[n] || language === null || languages[n] === language;
    });
  }

  // The pack holding a resource path given without its extension ("ads/game3"), or null.
  function packHolding(path) {
    for (var name in manifest.packs) {
      if (manifest.packs[name].files.some(function (f) { return f[0].lastIndexOf(path + '.', 0) === 0; })) return name;
    }
    return null;
  }

  var persisting = false, again = false;
  function persist() {
    if (persisting) { again = true; return; }  // one copy at a time; the last change is never lost
    persisting = true;
    FS.syncfs(false, function (err) {
      persisting = false;
      if (err) console.warn('cannot save preferences to the browser: ' + err);
      if (again) { again = false; persist(); }
    });
  }

  var wakeLock = null;

  // The list of packs and the start packs are downloaded from the start,
  // beside the program, and written to the file system once it is there.
  var startPacks = fetch('packs.json').then(function (r) {
    if (!r.ok) throw new Error('packs.json: HTTP ' + r.status);
    return r.json();
  }).then(function (m) {
    manifest = m;
    if (m.program && bytes.wasm) bytes.wasm[1] = m.program['nubaro.wasm'];
    return Promise.all(m.start.map(function (name) {
      return download(name, m.packs[name].file, m.packs[name].size).then(function (blob) { return [name, blob]; });
    }));
  });

  return {
    manifest: function () { return manifest; },
    loaded: loaded,
    failed: failed,
    persist: persist,
    packsOf: packsOf,
    // Downloads a pack ahead of need, off the loading bar (web/offline.js).
    fetchAhead: function (name) {
      var d = loadPack(name);
      if (!d) return Promise.reject(new Error('waiting to retry'));
      if (!loaded[name]) ahead[name] = true;
      return d.then(function () { delete ahead[name]; }, function (e) { delete ahead[name]; throw e; });
    },
    // The language of the spoken packs a scene needs from now on ("en", "es", "pt").
    setLanguage: function (code) { language = code; },
    // A resource the program will soon show (the house ad picked next): its pack downloaded
    // off the loading bar, after what a scene waits for.
    want: function (path) {
      var name = manifest && packHolding(path);
      if (!name || loaded[name] || loading[name]) return;
      ahead[name] = true;
      var d = loadPack(name);
      if (d) d.then(function () { delete ahead[name]; }, function () { delete ahead[name]; });
      else delete ahead[name];
    },
    // How fast the last large download came, Mbit/s (null before one): the line as the page finds it.
    measuredMbps: function () { return measuredMbps; },
    // Whether a pack a scene asked for is coming (packs fetched ahead do not count).
    downloading: function () {
      return Object.keys(loading).some(function (n) { return !ahead[n]; });
    },

    // 1 when every pack of the scene is in /resources; else starts downloading
    // what is missing (what may be tried again) and answers 0: the program
    // asks again next frame.
    sceneReady: function (scene) {
      var missing = packsOf(scene).filter(function (n) { return !loaded[n]; });
      if (missing.length === 0) {
        if (waitingScene === scene) {
          waitingScene = null;
          watched = [];  // the bar waits for the next scene that waits
          if (Module.nubaroOffline) Module.nubaroOffline.ready(scene);
        }
        return 1;
      }
      if (waitingScene !== scene) {  // a new tap on the scene: a new try at once
        waitingScene = scene;
        watched = missing;
        missing.forEach(function (n) { if (failed[n]) failed[n].retryAt = 0; });
        if (Module.nubaroOffline) Module.nubaroOffline.waiting(scene);
      }
      missing.forEach(function (n) { delete ahead[n]; var d = loadPack(n); if (d) d.catch(function () {}); });
      report();
      if (missing.some(function (n) { return failed[n] && !loading[n]; }) && Module.nubaroOffline) {
        Module.nubaroOffline.unreachable(scene);
      }
      return 0;
    },

    // The first scene is drawn: from now on the bar counts only what a scene waits for.
    firstSceneDrawn: function () {
      if (watched === null) watched = [];
    },

    // The family gave up waiting (the card's home button): the bar stops
    // counting the scene's packs; their retries wait for the next time.
    giveUp: function () {
      waitingScene = null;
      watched = [];
      report();
    },

    // Tries the failed packs of the scene waited for at once (the card's retry, a connection back).
    retryNow: function () {
      for (var n in failed) failed[n].retryAt = 0;
    },

    share: function (title, text) {
      if (navigator.share) {
        navigator.share({ title: title, text: text }).catch(function (e) { console.log('share: ' + e.message); });
      } else if (navigator.clipboard) {
        navigator.clipboard.writeText(text).then(function () { console.log('share: copied to the clipboard'); },
                                                 function (e) { console.log('share: ' + e.message); });
      }
    },

    // Hands a file of the page to the browser as a download, then removes it.
    download: function (path) {
      var data = FS.readFile(path);
      var url = URL.createObjectURL(new Blob([data], { type: 'image/png' }));
      var a = document.createElement('a');
      a.href = url;
      a.download = path.substring(path.lastIndexOf('/') + 1);
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
      FS.unlink(path);
    },

    keepAwake: function (on) {
      if (!navigator.wakeLock) return;
      if (on && !wakeLock) {
        navigator.wakeLock.request('screen').then(function (l) { wakeLock = l; }, function () {});
      } else if (!on && wakeLock) {
        wakeLock.release(); wakeLock = null;
      }
    },

    // Before the program starts (the file system is there by then): the
    // preferences from IndexedDB, and the start packs, whose download began
    // with the page's.
    start: function () {
      addRunDependency('nubaro-prefs');
      FS.mkdir('/libsdl');
      FS.mount(IDBFS, {}, '/libsdl');
      FS.syncfs(true, function (err) {
        if (err) console.warn('cannot read preferences from the browser: ' + err);
        removeRunDependency('nubaro-prefs');
      });
      addRunDependency('nubaro-packs');
      startPacks.then(function (packs) {
        packs.forEach(function (p) { writeFiles(p[0], p[1]); });
        removeRunDependency('nubaro-packs');
      }, function (e) {
        console.warn('cannot download the resources: ' + e.message);
        if (Module.nubaroFailed) Module.nubaroFailed();
      });
    },

    // The program's .wasm, compiled as it downloads, the download on the progress bar.
    instantiate: function (imports, done) {
      var response = fetch('nubaro.wasm').then(function (r) {
        if (!r.ok) throw new Error('nubaro.wasm: HTTP ' + r.status);
        var reader = r.body.getReader(), got = 0;
        var size = manifest && manifest.program ? manifest.program['nubaro.wasm'] : 0;
        bytes.wasm = [0, size || (r.headers.get('Content-Encoding') ? 0 : Number(r.headers.get('Content-Length')) || 0)];
        var counted = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (chunk) {
              if (chunk.done) { controller.close(); return; }
              got += chunk.value.length;
              bytes.wasm[0] = bytes.wasm[1] ? Math.min(got, bytes.wasm[1]) : got;
              report();
              controller.enqueue(chunk.value);
            });
          },
        });
        return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
      });
      response.catch(function () {});  // reported below, by the compiler that reads it
      WebAssembly.instantiateStreaming(response, imports).then(function (result) {
        done(result.instance, result.module);
      }, function (e) {
        console.warn('cannot start: ' + e.message);
        if (Module.nubaroFailed) Module.nubaroFailed();
      });
      return {};
    },
  };
})();

Module.preRun.push(Module.nubaro.start);
Module.instantiateWasm = Module.nubaro.instantiate;

window.addEventListener('pagehide', function () { Module.nubaro.persist(); });
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module.nubaro.persist();
});

(function () {
  function unlockSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
  }
  ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockSound, { capture: true });
  });
})();

// ---- A phone's habits: its own keyboard, its notch, full screen, a hidden page's silence ----
(function () {
  // A phone's keyboard comes up only for an input of the page: while a field
  // of the program is focused, this one is, and its text goes to the field.
  // Its key presses stop here (SDL listens on the window), so nothing is typed twice.
  var input = null;
  function textEntry() {
    if (input) return input;
    input = document.createElement('input');
    input.id = 'text-entry';
    input.type = 'text';
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.maxLength = 12;
    input.setAttribute('autocapitalize', 'words');
    input.setAttribute('enterkeyhint', 'done');
    input.setAttribute('aria-label', 'name');
    // Out of sight but focusable; 16 px text so that a phone does not zoom to it.
    input.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                          'font-size:16px;pointer-events:none';
    ['keydown', 'keypress', 'keyup'].forEach(function (type) {
      input.addEventListener(type, function (e) {
        e.stopPropagation();
        if (type === 'keydown' && (e.key === 'Enter' || e.key === 'Escape')) {
          e.preventDefault();
          _nubaro_text_done();
        }
      });
    });
    input.addEventListener('input', function () {
      var top = stackSave();
      var kept = UTF8ToString(_nubaro_text_typed(allocateUTF8OnStack(input.value)));
      stackRestore(top);
      if (kept !== input.value) input.value = kept;  // what a name may hold, and no more
    });
    document.body.appendChild(input);
    return input;
  }
  Module.nubaro.startTextInput = function () {
    var entry = textEntry();
    entry.value = UTF8ToString(_nubaro_text_field());
    entry.focus({ preventScroll: true });
  };
  Module.nubaro.stopTextInput = function () {
    if (input && document.activeElement === input) input.blur();
  };

  // The strips a notch or rounded corners cover: env(safe-area-inset-*), read
  // off an invisible element padded by them. Side 0 left, 1 top, 2 right, 3 bottom.
  var probe = null;
  Module.nubaro.safeInset = function (side) {
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    return parseFloat([style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom][side]) || 0;
  };

  // No sound from a hidden page: paused when it is hidden, back when it shows again.
  var pausedWhileHidden = false;
  document.addEventListener('visibilitychange', function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (document.visibilityState === 'hidden' && context.state === 'running') {
      pausedWhileHidden = true;
      context.suspend();
      console.log('sound paused: the page is hidden');
    } else if (document.visibilityState === 'visible' && pausedWhileHidden) {
      pausedWhileHidden = false;
      context.resume();
      console.log('sound resumed');
    }
  });

  // On a phone the first tap asks for full screen and, where the browser lets
  // a page, turns it landscape (an installed app opened full screen only turns).
  var phone = matchMedia('(pointer: coarse)').matches && Math.min(screen.width, screen.height) <= 600;
  function fullScreen() {
    var standalone = matchMedia('(display-mode: fullscreen)').matches;
    var root = document.documentElement;
    var asked = standalone || document.fullscreenElement || !root.requestFullscreen
      ? Promise.resolve()
      : root.requestFullscreen({ navigationUI: 'hide' });
    asked.then(function () {
      console.log('full screen: ' + (document.fullscreenElement || standalone ? 'on' : 'not offered'));
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      throw new Error('no orientation lock');
    }).then(function () { console.log('full screen: landscape locked'); },
            function (e) { console.log('full screen: ' + e.message); });
  }
  if (phone) window.addEventListener('touchend', fullScreen, { capture: true, once: true });

  // What WebGL the browser offers (web/display.js) is found while the program
  // and its first packs download, not after.
  setTimeout(function () { _nubaro_webgl_offered(); }, 0);
})();
