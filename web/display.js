// The page's display, for the program (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL sizes a high-density canvas by the device's pixel ratio: here it is
  // capped at three, what a phone's GPU fills at full speed (screens of 3.5 or
  // 4 pixels a CSS pixel look no sharper to a child at arm's length, and cost
  // up to 75 % more).
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 3);
  },

  // What WebGL the browser offers, tried on a canvas of its own (a canvas
  // that once had a WebGL context can never be drawn on in 2D): 0 none, 1 a
  // software rasteriser (SwiftShader, llvmpipe: every pixel on the CPU, and
  // slower at it than drawing only what changed), 2 a GPU.
  nubaro_webgl_offered: function () {
    if (Module.nubaroWebGLOffered !== undefined) return Module.nubaroWebGLOffered;
    var gl = null;
    try {
      gl = document.createElement('canvas').getContext('webgl');
    } catch (e) {}
    if (!gl) return 0;
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    console.log('WebGL: ' + name);
    return (Module.nubaroWebGLOffered = /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 2);
  },

  // The software target's changed parts on the canvas, each put at its place
  // as a picture of its own size: a part of whole rows is the target's own
  // bytes (no copy); a narrower one's rows are copied into a scratch buffer
  // first. A part the size of the canvas never costs a copy of the canvas.
  nubaro_show_screen: function (pixels, pitch, w, h, rects, count) {
    var screen = Module.nubaroScreen || (Module.nubaroScreen = {});
    if (screen.canvas !== Module.canvas) {
      screen.canvas = Module.canvas;
      screen.context = Module.canvas.getContext('2d', { alpha: false });
    }
    var at = rects >> 2;
    for (var i = 0; i < count; ++i, at += 4) {
      var x = HEAP32[at], y = HEAP32[at + 1], rw = HEAP32[at + 2], rh = HEAP32[at + 3];
      if (rw <= 0 || rh <= 0) continue;
      var bytes = rw * rh * 4, part;
      if (x === 0 && rw === w && pitch === w * 4) {
        part = new Uint8ClampedArray(HEAPU8.buffer, pixels + y * pitch, bytes);
      } else {
        if (!screen.scratch || screen.scratch.byteLength < bytes) screen.scratch = new ArrayBuffer(bytes);
        part = new Uint8ClampedArray(screen.scratch, 0, bytes);
        for (var row = 0; row < rh; ++row) {
          var from = pixels + (y + row) * pitch + x * 4;
          part.set(HEAPU8.subarray(from, from + rw * 4), row * rw * 4);
        }
      }
      screen.context.putImageData(new ImageData(part, rw, rh), x, y);
    }
  },
});
