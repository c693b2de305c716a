/* strokes SECONDS X1 Y1 X2 Y2
 * Paints with the mouse on the X display, as a finger does: the left button
 * held down while the pointer goes from (X1, Y1) to (X2, Y2) in one second,
 * then from (X2, Y1) to (X1, Y2), and so on for SECONDS, a move every 1/60 s.
 * The same strokes as the window probe's script for the painting game, for a
 * program that reads no script. Exit: 0 done, 2 usage, 3 no display or no XTest. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_s(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char **argv) {
  if (argc != 6) return 2;
  const double seconds = atof(argv[1]);
  const int x1 = atoi(argv[2]), y1 = atoi(argv[3]), x2 = atoi(argv[4]), y2 = atoi(argv[5]);
  Display *d = XOpenDisplay(NULL);
  int event, error, major, minor;
  if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor)) return 3;
  const double t0 = now_s();
  XTestFakeMotionEvent(d, -1, x1, y1, 0);
  XTestFakeButtonEvent(d, 1, True, 0);
  XFlush(d);
  while (now_s() - t0 < seconds) {
    const double t = now_s() - t0;
    const int stroke = (int)t;
    const double u = t - stroke;
    /* Odd strokes go right to left: a zigzag over the same box. */
    const int from = stroke % 2 ? x2 : x1, to = stroke % 2 ? x1 : x2;
    XTestFakeMotionEvent(d, -1, from + (int)((to - from) * u), y1 + (int)((y2 - y1) * u), 0);
    XFlush(d);
    usleep(16667);
  }
  XTestFakeButtonEvent(d, 1, False, 0);
  XFlush(d);
  XCloseDisplay(d);
  return 0;
}
