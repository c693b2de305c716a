/* first_drawn SETTLE_MS OPENING_MS PROGRAM [ARG...]
 * Starts a program on the X display and watches the screen until SETTLE_MS
 * have passed. Prints "pid=PID" at once, then one line
 * "first_drawn_ms=N": from the start to the first screen that is at least 90 %
 * equal (on a grid of samples) to the screen at the end, that is the first
 * frame that shows what the program settled on. Then it waits for the scene's
 * opening to end: until no sample of the screen has changed for a second, or
 * OPENING_MS more have passed (a scene that always moves), and prints
 * "still_ms=N", the time from the start when the screen went still (-1: it
 * never did). The program is left running.
 * Exit: 0 measured, 2 usage, 3 no display, 4 the program exited or showed no window. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { STEP = 8, MAX_FRAMES = 4000, STILL_MS = 1000 };

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int ignore_errors(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

static int window_shown(Display *d, Window root) {
  Window r, p, *kids = NULL;
  unsigned n = 0, i;
  int found = 0;
  if (!XQueryTree(d, root, &r, &p, &kids, &n)) return 0;
  for (i = 0; i < n && !found; i++) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable && a.width >= 64 && a.height >= 64) found = 1;
  }
  if (kids) XFree(kids);
  return found;
}

static int alike(unsigned a, unsigned b) {
  return abs((int)(a >> 16 & 255) - (int)(b >> 16 & 255)) + abs((int)(a >> 8 & 255) - (int)(b >> 8 & 255)) +
             abs((int)(a & 255) - (int)(b & 255)) <= 24;
}

int main(int argc, char **argv) {
  static struct { double t; unsigned *px; } frames[MAX_FRAMES];
  if (argc < 4) return 2;
  const double settle = atof(argv[1]), opening = atof(argv[2]);
  Display *d = XOpenDisplay(NULL);
  if (!d) return 3;
  XSetErrorHandler(ignore_errors);
  const int scr = DefaultScreen(d);
  const Window root = RootWindow(d, scr);
  const int W = DisplayWidth(d, scr), H = DisplayHeight(d, scr);
  XShmSegmentInfo shm;
  XImage *img = XShmCreateImage(d, DefaultVisual(d, scr), DefaultDepth(d, scr), ZPixmap, NULL, &shm, W, H);
  shm.shmid = shmget(IPC_PRIVATE, img->bytes_per_line * img->height, IPC_CREAT | 0600);
  shm.shmaddr = img->data = shmat(shm.shmid, NULL, 0);
  shm.readOnly = False;
  XShmAttach(d, &shm);
  XSync(d, False);
  shmctl(shm.shmid, IPC_RMID, NULL);
  const int gw = W / STEP, gh = H / STEP, gn = gw * gh;
  int nf = 0, status;
  const double t0 = now_ms();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(2, 1);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  printf("pid=%d\n", pid);
  fflush(stdout);
  int shown = 0;
  while (now_ms() - t0 < settle && nf < MAX_FRAMES) {
    if (waitpid(pid, &status, WNOHANG) == pid) return 4;
    if (!shown) shown = window_shown(d, root);
    if (shown) {
      XShmGetImage(d, root, img, 0, 0, AllPlanes);
      unsigned *px = malloc(gn * sizeof *px);
      for (int y = 0; y < gh; y++)
        for (int x = 0; x < gw; x++) px[y * gw + x] = XGetPixel(img, x * STEP + STEP / 2, y * STEP + STEP / 2) & 0xffffff;
      frames[nf].t = now_ms() - t0;
      frames[nf].px = px;
      nf++;
    }
    usleep(shown ? 5000 : 2000);
  }
  if (nf == 0) return 4;
  double drawn = -1;
  for (int i = 0; i < nf && drawn < 0; i++) {
    int same = 0;
    for (int k = 0; k < gn; k++) same += alike(frames[i].px[k], frames[nf - 1].px[k]);
    if (same * 10 >= gn * 9) drawn = frames[i].t;
  }
  printf("first_drawn_ms=%.0f\n", drawn);
  fflush(stdout);

  /* Looked at ten times a second: a grab of a 4K screen is no small thing. */
  unsigned *last = frames[nf - 1].px;
  const double watched = now_ms();
  double changed = watched, still = -1;
  while (now_ms() - watched < opening) {
    if (waitpid(pid, &status, WNOHANG) == pid) return 4;
    XShmGetImage(d, root, img, 0, 0, AllPlanes);
    for (int y = 0; y < gh; y++)
      for (int x = 0; x < gw; x++) {
        const unsigned p = XGetPixel(img, x * STEP + STEP / 2, y * STEP + STEP / 2) & 0xffffff;
        if (p != last[y * gw + x]) {
          last[y * gw + x] = p;
          changed = now_ms();
        }
      }
    if (now_ms() - changed >= STILL_MS) {
      still = changed - t0;
      break;
    }
    usleep(100000);
  }
  printf("still_ms=%.0f\n", still);
  return 0;
}
