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

  // The software target's changed parts on the canvas: each part's rows copied
  // into the canvas's image data, and only that part put on the canvas.
  nubaro_show_screen: function (pixels, pitch, w, h, rects, count) {
    var screen = Module.nubaroScreen || (Module.nubaroScreen = {});
    if (screen.canvas !== Module.canvas) {
      screen.canvas = Module.canvas;
      screen.context = Module.canvas.getContext('2d', { alpha: false });
      screen.image = null;
    }
    if (!screen.image || screen.image.width !== w || screen.image.height !== h) {
      screen.image = screen.context.createImageData(w, h);
    }
    var data = screen.image.data, at = rects >> 2;
    for (var i = 0; i < count; ++i, at += 4) {
      var x = HEAP32[at], y = HEAP32[at + 1], rw = HEAP32[at + 2], rh = HEAP32[at + 3];
      for (var row = y; row < y + rh; ++row) {
        var from = pixels + row * pitch + x * 4;
        data.set(HEAPU8.subarray(from, from + rw * 4), (row * w + x) * 4);
      }
      screen.context.putImageData(screen.image, 0, 0, x, y, rw, rh);
    }
  },
});
