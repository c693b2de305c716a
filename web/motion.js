// The device's tilt, for the games that steer by it (the maze): the browser's
// device motion, turned to the screen's orientation and handed to the program
// as the gravity that pulls, in g (engine/input/input.h). Where the browser
// asks the family first (Safari on iOS), the first tap asks; a computer's
// browser, which reports no motion, leaves the games on the arrow keys.

(function () {
  if (typeof DeviceMotionEvent === 'undefined') return;

  // How far the screen is turned from the device's own upright, counter-clockwise.
  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }

  function onMotion(e) {
    var a = e.accelerationIncludingGravity;
    if (!a || a.x === null || a.y === null || !Module._nubaro_device_tilt) return;
    // What holds the device up, in its own axes, to the gravity that pulls, in g.
    var g = 9.81, dx = -a.x / g, dy = -a.y / g, dz = -(a.z || 0) / g;
    var t = screenAngle() * Math.PI / 180, c = Math.cos(t), s = Math.sin(t);
    Module._nubaro_device_tilt(dx * c - dy * s, dx * s + dy * c, dz);
  }

  function listen() { window.addEventListener('devicemotion', onMotion); }

  if (typeof DeviceMotionEvent.requestPermission === 'function') {
    window.addEventListener('touchend', function () {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer === 'granted') listen();
      }, function (e) { console.log('device motion: ' + e.message); });
    }, { capture: true, once: true });
  } else {
    listen();
  }
})();
