// Counts the frames a program shows: preloaded (LD_PRELOAD) into the desktop game, it wraps
// SDL_RenderPresent and writes "frames seconds" to the file FPS_PROBE_OUT about every 100 ms, so a
// measuring script can take the frame rate of any build, old or new, without changing it.
//
//   gcc -O2 -shared -fPIC -o fpsprobe.so bench/figures/FpsProbe.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = NULL;
    static unsigned long frames = 0;
    static double lastWrite = 0;
    if (!real)
        real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    ++frames;
    const double now = Now();
    if (now - lastWrite >= 0.1) {
        lastWrite = now;
        // Written aside and renamed over the file, so that a reader never sees it half written.
        const char* path = getenv("FPS_PROBE_OUT");
        char aside[4096];
        if (path && snprintf(aside, sizeof aside, "%s.new", path) < (int)sizeof aside) {
            FILE* out = fopen(aside, "w");
            if (out) {
                fprintf(out, "%lu %.6f\n", frames, now);
                fclose(out);
                rename(aside, path);
            }
        }
    }
}
