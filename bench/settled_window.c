// Times a window program's start as a player sees it: runs the command and
// watches the X server's top-level windows (with a window manager, the
// frames it maps) until one is mapped at the size of the work area (that
// is, maximised) and no top-level window has moved or changed size for
// QUIET_MS. Prints the seconds from the start to the last such change, and
// the command's peak memory in KiB; then ends the command with SIGTERM.
//   settled_window QUIET_MS TIMEOUT_S COMMAND ARG...
// Exits 0 when the window settled maximised, 1 when it did not in time.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// The work area the window manager gives a maximised window; the screen
// where it says none.
static void WorkArea(Display* d, Window root, int* w, int* h) {
  *w = DisplayWidth(d, DefaultScreen(d));
  *h = DisplayHeight(d, DefaultScreen(d));
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = NULL;
  if (XGetWindowProperty(d, root, XInternAtom(d, "_NET_WORKAREA", False), 0, 4, False, XA_CARDINAL, &type, &format,
                         &n, &after, &data) == Success &&
      data && n >= 4) {
    const long* area = (const long*)data;
    *w = (int)area[2];
    *h = (int)area[3];
  }
  if (data) XFree(data);
}

#define MAX_WINDOWS 64

int main(int argc, char* argv[]) {
  if (argc < 4) {
    fprintf(stderr, "usage: settled_window QUIET_MS TIMEOUT_S COMMAND ARG...\n");
    return 2;
  }
  const double quiet = atoi(argv[1]) / 1000.0, limit = atof(argv[2]);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "settled_window: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  int areaW, areaH;
  WorkArea(d, root, &areaW, &areaH);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const double t0 = Now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  // Only windows mapped since the start count: a frame left by the run
  // before may still be going.
  Window mapped[MAX_WINDOWS];
  int count = 0;
  double last = 0, maximised = 0;
  int exited = 0;
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      Window w = 0;
      int width = 0, height = 0;
      if (e.type == MapNotify && !e.xmap.override_redirect) {
        w = e.xmap.window;
        if (count < MAX_WINDOWS) mapped[count++] = w;
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a)) width = a.width, height = a.height;
      } else if (e.type == ConfigureNotify && !e.xconfigure.override_redirect) {
        w = e.xconfigure.window;
        width = e.xconfigure.width;
        height = e.xconfigure.height;
      } else {
        continue;
      }
      int known = 0;
      for (int i = 0; i < count; ++i) known |= mapped[i] == w;
      if (!known) continue;
      last = Now();
      if (width >= areaW && height >= areaH && !maximised) maximised = last;
    }
    const double now = Now();
    if (maximised && now - last >= quiet) break;
    if (now - t0 > limit) break;
    if (waitpid(child, NULL, WNOHANG) == child) {
      exited = 1;
      break;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(d), &fds);
    struct timeval tv = {0, 10000};
    select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &tv);
  }
  if (!exited) {
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
  }
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  if (!maximised || exited) {
    fprintf(stderr, "settled_window: %s\n", exited ? "the program ended before its window settled"
                                                  : "no window was maximised in time");
    printf("- %ld\n", usage.ru_maxrss);
    return 1;
  }
  printf("%.3f %ld\n", last - t0, usage.ru_maxrss);
  return 0;
}
